#include "shell/screens/daylistservices.h"

#include "shell/changes/storechangehandler.h"
#include "shell/hosts/otherscreens.h"
#include "shell/overlays/appoverlays.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/screens/dayscreens.h"
#include "shell/screens/onetimemessages.h"
#include "shell/speech/speechmanager.h"
#include "shell/timer/startupcheck.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbarcontroller.h"

// --- Loads, locks and refresh orders ---------------------------------------------------

DayListLocks &DayListServices::dayListLocks()
{
    return m_parts.machinery;
}

void DayListServices::startRefreshArrayDataWithOffset(int dayOffset)
{
    if (m_loadRecorder)
        m_loadRecorder(dayOffset);
    m_parts.machinery.startRefreshArrayDataWithOffset(dayOffset);
}

bool DayListServices::isEventLoading() const
{
    return m_parts.machinery.isEventLoading();
}

void DayListServices::refreshOrder(int dayOffset)
{
    m_parts.machinery.refreshOrder(dayOffset);
}

void DayListServices::completeRefreshOrder(int dayOffset)
{
    m_parts.machinery.completeRefreshOrder(dayOffset);
}

void DayListServices::refreshMiniCalDotAtOffset(int dayOffset)
{
    m_parts.machinery.refreshMiniCalDotAtOffset(dayOffset);
}

void DayListServices::resetMaseterScDate()
{
    m_parts.lists.resetMaseterScDate();
}

// --- Overlays ---------------------------------------------------------------------------------

void DayListServices::showWaitView(QWidget *over)
{
    m_parts.overlays.waitView().showWaitView(over);
}

void DayListServices::autoWaitView()
{
    m_parts.changes.autoWaitView();
}

void DayListServices::toastFrom2ndThreadMsg(const QString &message)
{
    m_parts.overlays.toasts().toastFrom2ndThreadMsg(message);
}

// --- The screens around the list ---------------------------------------------------------

void DayListServices::startupCheckProc()
{
    m_parts.startupCheck.startupCheckProc();
}

void DayListServices::openMessage()
{
    m_parts.messages.openMessage();
}

void DayListServices::setRootNavigationBarHidden(bool hidden, bool)
{
    // A list's delayed appearance step can come after the settings tab was
    // chosen: the settings keep their bar, or their rows move under the pointer.
    if (hidden && m_parts.others.isSettingsTabOnScreen())
        return;
    m_parts.navigation.setBarHidden(hidden);
}

PlovikViewController *DayListServices::modalCalView() const
{
    return m_parts.screens.modalCalView();
}

void DayListServices::resetListViewFrame()
{
    m_parts.screens.resetListViewFrame();
}

void DayListServices::setUserActivity(const UserActivity &)
{
}

QWidget *DayListServices::frontCurrentView() const
{
    return m_parts.screens.frontCurrentView();
}

PlovikViewController *DayListServices::viewControllerToday() const
{
    return m_parts.screens.viewControllerToday();
}

QSize DayListServices::currentSize() const
{
    return m_parts.screens.currentSize();
}

// --- Screens of other parts ---------------------------------------------------------------

EventMoveMenu *DayListServices::eventMoveMenuViewController() const
{
    return m_parts.others.eventMoveMenuViewController();
}

void DayListServices::setIsShownEventMoveView(bool shown)
{
    m_parts.others.setIsShownEventMoveView(shown);
}

EventEditor *DayListServices::makeEventEditor()
{
    return m_parts.others.makeEventEditor();
}

CalendarPicker *DayListServices::makeCalendarPicker()
{
    return m_parts.others.makeCalendarPicker();
}

// --- Badges and the read-out ------------------------------------------------------------

void DayListServices::setTabBadge(PlovikViewController *list, const QString &badge)
{
    const int index = m_parts.screens.indexOf(list);
    if (index >= 0)
        m_parts.bar.setBadge(index, badge);
}

void DayListServices::setApplicationIconBadgeNumber(int number)
{
    m_appBadge = number;
    m_parts.window.setWindowTitle(number > 0 ? QStringLiteral("Plovik (%1)").arg(number) : QStringLiteral("Plovik"));
}

void DayListServices::speechWithStr(const QString &text)
{
    SpeechManager::sharedInstance()->speechWithStr(text);
}
