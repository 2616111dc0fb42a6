#pragma once

#include "shell/commands/externalcommands.h"

#include <atomic>
#include <memory>

class DayListsAtOnce;
class DayScreens;
class OtherScreens;
class RefreshMachinery;
class StartupCheck;

// The application as the external commands see it: the settings tab, the
// day list in front and its add, the return to today, the read-out, and
// what a background fetch runs. Main thread.
class DelegateCommandsHost final : public ExternalCommandsHost
{
public:
    struct Parts
    {
        DayScreens &screens;
        OtherScreens &others;
        RefreshMachinery &machinery;
        DayListsAtOnce &lists;
        StartupCheck &startupCheck;
        // Set while a background fetch runs.
        std::shared_ptr<std::atomic_bool> backFetch;
    };

    explicit DelegateCommandsHost(Parts parts) : m_parts(std::move(parts)) {}

    // SchemeCommandHost
    void swithSettingTabWithMenuNo(int menuNo) override;
    bool addEventFromScheme(const QString &title, const QString &notes) override;
    // ShortcutHost
    void openListViewTargetdateOffset(int dayOffset) override;
    void doBtnAdd(const QuickAddTime &time) override;
    void forceGoToday() override;
    void armReadOut() override;
    // BackgroundFetchHost
    void setIsBackFetch(bool backFetch) override;
    void startupCheckProc() override;
    void refreshOrder(int dayOffset) override;
    bool isRefreshOrderPending(int dayOffset) const override;
    void setAllReloadFlg() override;
    // ExternalCommandsHost
    bool isApplicationActive() const override;
    void reloadCurrentList() override;

private:
    // The add of the day list in front; false without one.
    bool addOnFrontList(const QuickAddTime &time);

    Parts m_parts;
};
