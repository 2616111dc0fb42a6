#include "toolkit/sheets/sheetpresenter.h"

#include "toolkit/sheets/sheetview.h"
#include "toolkit/style/styleinputs.h"

#include <algorithm>

void SheetPresenter::present(QWidget *host, const AlertRequest &request)
{
    show(host, request);
}

bool SheetPresenter::isPresenting(const QWidget *host) const
{
    if (!host)
        return false;
    const QList<SheetView *> sheets = host->window()->findChildren<SheetView *>();
    return std::any_of(sheets.cbegin(), sheets.cend(), [](const SheetView *sheet) { return sheet->isOpen(); });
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
