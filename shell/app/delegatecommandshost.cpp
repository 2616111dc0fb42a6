#include "shell/app/delegatecommandshost.h"

#include "daylist/host/daylistview.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/plovikviewcontroller.h"
#include "shell/hosts/otherscreens.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/screens/dayscreens.h"
#include "shell/speech/speechmanager.h"
#include "shell/timer/startupcheck.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDelegateCommands, "plovik.app.commands")

void DelegateCommandsHost::swithSettingTabWithMenuNo(int menuNo)
{
    if (m_parts.others.swithSettingTabWithMenuNo(menuNo))
        qCInfo(lcDelegateCommands) << "opens setting" << menuNo;
    else
        qCWarning(lcDelegateCommands) << "no settings tab to open setting" << menuNo;
}

bool DelegateCommandsHost::addOnFrontList(const QuickAddTime &time)
{
    PlovikViewController *list = m_parts.screens.frontCurrentView();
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
    m_parts.screens.openListViewTargetdateOffset(dayOffset);
}

void DelegateCommandsHost::doBtnAdd(const QuickAddTime &time)
{
    if (!addOnFrontList(time))
        qCWarning(lcDelegateCommands) << "no day list to add an event to";
}

void DelegateCommandsHost::forceGoToday()
{
    m_parts.screens.forceGoToday();
}

void DelegateCommandsHost::armReadOut()
{
    SpeechManager::sharedInstance()->setFlgNextSpeechON(true);
}

void DelegateCommandsHost::setIsBackFetch(bool backFetch)
{
    *m_parts.backFetch = backFetch;
}

void DelegateCommandsHost::startupCheckProc()
{
    m_parts.startupCheck.startupCheckProc();
}

void DelegateCommandsHost::refreshOrder(int dayOffset)
{
    m_parts.machinery.refreshOrder(dayOffset);
}

bool DelegateCommandsHost::isRefreshOrderPending(int dayOffset) const
{
    return m_parts.machinery.arRefreshOrderList().contains(dayOffset);
}

void DelegateCommandsHost::setAllReloadFlg()
{
    m_parts.lists.setAllReloadFlg();
}

bool DelegateCommandsHost::isApplicationActive() const
{
    return m_parts.screens.isApplicationActive();
}

void DelegateCommandsHost::reloadCurrentList()
{
    if (DayListView *list = m_parts.screens.viewControllerCurrent())
        list->refresh1();
}
