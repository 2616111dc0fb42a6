#include "shell/hosts/otherscreens.h"

#include "editing/editor/eventeditviewcontroller.h"
#include "editing/postpone/eventmovemenuviewcontroller.h"
#include "settings/calendars/choicecalendarview3.h"
#include "settings/tab/settingsviewcontroller.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbarcontroller.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOtherScreens, "plovik.app", QtInfoMsg)

OtherScreens::OtherScreens(NavigationStack &navigation, TabBarController &bar, TickScheduler &scheduler,
                           DayListsAtOnce &lists, XCallbackReturn::Opener opener)
    : m_navigation(navigation), m_bar(bar), m_scheduler(scheduler), m_lists(lists),
      m_returnTrip(std::move(opener))
{
}

OtherScreens::~OtherScreens() = default;

void OtherScreens::answerWith(DayListScreens &screens, ListOverlays &overlays, WaitViewSupervision &waitViews)
{
    m_menuScreens = &screens;
    m_menuOverlays = &overlays;
    m_menuWaitViews = &waitViews;
}

// --- The postpone menu ---------------------------------------------------------------

void OtherScreens::reCreateEventMoveView()
{
    Q_ASSERT(m_menuScreens && m_menuOverlays && m_menuWaitViews);
    // The old menu goes first: a new one is made with the settings as they are now.
    m_eventMoveMenu.reset();
    m_eventMoveMenu = std::make_unique<EventMoveMenuViewController>(
        EventMoveMenuViewController::Parts{*m_menuScreens, *m_menuOverlays, *m_menuWaitViews, *this});
    ++m_eventMoveViewGeneration;
    m_isShownEventMoveView = false;
}

bool OtherScreens::isEventMoveViewInHierarchy() const
{
    return m_eventMoveMenu && m_eventMoveMenu->isShown();
}

void OtherScreens::closeEventMoveView()
{
    m_isShownEventMoveView = false;
    if (isEventMoveViewInHierarchy())
        m_eventMoveMenu->tapCancel();
}

// --- Editors and pickers ---------------------------------------------------------------

EventEditor *OtherScreens::makeEventEditor()
{
    // The editor may outlive this part (a reload 0.1 s after it closed).
    QPointer<OtherScreens> self(this);
    EventEditServices services;
    services.allEventReload = [self] {
        if (self)
            self->m_lists.allEventReload();
    };
    services.goCallBack = [self] {
        if (self)
            self->m_returnTrip.goCallBack();
    };
    services.goErrorCallBack = [self] {
        if (self)
            self->m_returnTrip.goErrorCallBack();
    };
    services.cancelCallBack = [] { XCallbackReturn::cancelCallBack(); };
    services.tapVintrel = [self] {
        if (self && self->eventMoveMenuViewController())
            self->eventMoveMenuViewController()->tapVintrel();
    };
    services.makeCalendarPicker = [self]() -> CalendarPicker * { return self ? self->makeCalendarPicker() : nullptr; };
    auto *editor = new EventEditViewController(std::move(services));
    // Said once it has come in, so that a click finds its toolbar in place.
    QObject::connect(&m_navigation, &NavigationStack::didShow, editor, [editor](QWidget *shown) {
        if (shown == editor)
            qCInfo(lcOtherScreens) << "editor on screen:" << editor->metaObject()->className();
    });
    return editor;
}

CalendarPicker *OtherScreens::makeCalendarPicker()
{
    return new ChoiceCalendarView3;
}

// --- The settings tab ---------------------------------------------------------------------

void OtherScreens::addSettingsTab(const QString &title, const QImage &image)
{
    Q_ASSERT(m_settingsHost);
    auto *settings = new SettingsViewController(*m_settingsHost);
    m_bar.addPage(settings, title, image);
    m_settings = settings;
    settings->refreshTabBadge();
    settings->setNaviCon(&m_navigation);
}

SettingsViewController *OtherScreens::settingsScreen() const
{
    return m_settings && m_bar.indexOf(m_settings) >= 0 ? m_settings.data() : nullptr;
}

void OtherScreens::setSettingsTabDisplayed(bool displayed)
{
    if (SettingsViewController *settings = settingsScreen())
        settings->setDisplayed(displayed);
}

bool OtherScreens::isSettingsTabOnScreen() const
{
    const SettingsViewController *settings = settingsScreen();
    return settings && settings->isVisible();
}

void OtherScreens::setRootNavigationBarHidden(bool hidden, bool)
{
    // A list's delayed appearance step can come after the settings tab was
    // chosen: the settings keep their bar, or their rows move under the pointer.
    if (hidden && isSettingsTabOnScreen())
        return;
    m_navigation.setBarHidden(hidden);
}

void OtherScreens::setSettingsTabBadge(const QString &badge)
{
    if (SettingsViewController *settings = settingsScreen())
        m_bar.setBadge(m_bar.indexOf(settings), badge);
}

bool OtherScreens::swithSettingTabWithMenuNo(int menuNo)
{
    SettingsViewController *settings = settingsScreen();
    if (!settings)
        return false;
    const int index = m_bar.indexOf(settings);
    if (m_bar.currentIndex() != index)
        m_bar.setCurrentIndex(index);
    QPointer<SettingsViewController> screen(settings);
    std::erase_if(m_pageOpenings, [](const auto &tick) { return !tick->isActive(); });
    m_pageOpenings.push_back(m_scheduler.singleShot(kSettingsPageDelayMs, [screen, menuNo] {
        if (screen)
            screen->openMenuAt(menuNo);
    }));
    if (m_onSettingsTabJump)
        m_onSettingsTabJump();
    return true;
}
