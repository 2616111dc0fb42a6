#include "toolkit/sheets/alertpresenter.h"

#include "core/foundation/installedinstance.h"
#include "toolkit/sheets/sheetpresenter.h"

namespace {

InstalledInstance<AlertPresenter> &slot()
{
    static InstalledInstance<AlertPresenter> s;
    return s;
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
    return *slot().current<SheetPresenter>();
}

void AlertPresenter::install(std::shared_ptr<AlertPresenter> presenter)
{
    slot().install(std::move(presenter));
}
