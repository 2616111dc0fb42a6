#include "toolkit/sheets/alertpresenter.h"

#include "toolkit/sheets/sheetpresenter.h"

namespace {

std::shared_ptr<AlertPresenter> &installed()
{
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}

} // namespace

const AlertAction *AlertRequest::cancelAction() const
{
    for (const AlertAction &action : actions) {
        if (action.style == AlertAction::Style::Cancel)
            return &action;
    }
    return nullptr;
}

AlertPresenter &AlertPresenter::current()
{
    if (!installed())
        installed() = std::make_shared<SheetPresenter>();
    return *installed();
}

void AlertPresenter::install(std::shared_ptr<AlertPresenter> presenter)
{
    installed() = std::move(presenter);
}
