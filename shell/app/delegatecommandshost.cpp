#include "shell/app/delegatecommandshost.h"

#include "daylist/host/daylistview.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/plovikviewcontroller.h"
#include "shell/app/plovikappdelegate.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/speech/speechmanager.h"
#include "shell/hosts/otherscreens.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDelegateCommands, "plovik.app.commands")

void DelegateCommandsHost::swithSettingTabWithMenuNo(int menuNo)
{
    if (m_app.others().swithSettingTabWithMenuNo(menuNo))
        qCInfo(lcDelegateCommands) << "opens setting" << menuNo;
    else
        qCWarning(lcDelegateCommands) << "no settings tab to open setting" << menuNo;
}

bool DelegateCommandsHost::addOnFrontList(const QuickAddTime &time)
{
    PlovikViewController *list = m_app.frontCurrentView();
    ListGestureHandler *adds = list ? list->gestureHandler() : nullptr;
    if (!adds)
        return false;
    adds->doBtnAdd(time);
    return true;
}

bool DelegateCommandsHost::addEventFromScheme(const QString &title, const QString &notes)
{
    return addOnFrontList(QuickAddTime::urlCommand(title, notes));
}

void DelegateCommandsHost::openListViewTargetdateOffset(int dayOffset)
{
    m_app.openListViewTargetdateOffset(dayOffset);
}

void DelegateCommandsHost::doBtnAdd(const QuickAddTime &time)
{
    if (!addOnFrontList(time))
        qCWarning(lcDelegateCommands) << "no day list to add an event to";
}

void DelegateCommandsHost::forceGoToday()
{
    m_app.forceGoToday();
}

void DelegateCommandsHost::armReadOut()
{
    SpeechManager::sharedInstance()->setFlgNextSpeechON(true);
}

void DelegateCommandsHost::setIsBackFetch(bool backFetch)
{
    m_app.setIsBackFetch(backFetch);
}

void DelegateCommandsHost::startupCheckProc()
{
    m_app.startupCheckProc();
}

void DelegateCommandsHost::refreshOrder(int dayOffset)
{
    m_app.refreshOrder(dayOffset);
}

bool DelegateCommandsHost::isRefreshOrderPending(int dayOffset) const
{
    return m_app.machinery().arRefreshOrderList().contains(dayOffset);
}

void DelegateCommandsHost::setAllReloadFlg()
{
    m_app.dayListsAtOnce().setAllReloadFlg();
}

bool DelegateCommandsHost::isApplicationActive() const
{
    return m_app.isApplicationActive();
}

void DelegateCommandsHost::reloadCurrentList()
{
    if (DayListView *list = m_app.viewControllerCurrent())
        list->refresh1();
}
