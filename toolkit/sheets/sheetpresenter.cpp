#include "toolkit/sheets/sheetpresenter.h"

#include "toolkit/sheets/sheetview.h"
#include "toolkit/style/styleinputs.h"

void SheetPresenter::present(QWidget *host, const AlertRequest &request)
{
    show(host, request);
}

SheetView *SheetPresenter::show(QWidget *host, const AlertRequest &request, bool animated)
{
    if (!host)
        return nullptr;
    SheetView::Layout layout = SheetView::Layout::PhoneSheet;
    if (request.kind == AlertRequest::Kind::Alert)
        layout = SheetView::Layout::Alert;
    else if (StyleInputs::isPad() && request.sourceView)
        layout = SheetView::Layout::Popover;
    auto *view = new SheetView(host->window(), request, layout);
    view->open(animated);
    return view;
}
