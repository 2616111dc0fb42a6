#include "shell/screens/apptabs.h"

#include "core/calendar/calfilterutil.h"
#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "daylist/add/quickaddtime.h"
#include "daylist/host/calendarpicker.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/plovikviewcontroller.h"
#include "shell/changes/storechangehandler.h"
#include "shell/hosts/otherscreens.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/screens/dayscreens.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbarcontroller.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppTabs, "plovik.app", QtInfoMsg)

namespace {

constexpr int kClickSound = 8;

} // namespace

AppTabs::AppTabs(const Parts &parts)
    : m_screens(parts.screens), m_others(parts.others), m_machinery(parts.machinery), m_lists(parts.lists),
      m_changes(parts.changes), m_scheduler(parts.scheduler), m_navigation(parts.navigation), m_bar(parts.bar)
{
    m_others.setOnSettingsTabJump([this] { settingsTabShown(); });
    m_bar.setSelectionGuard([this](int index) { return shouldSelect(index); });
    m_selection = QObject::connect(&m_bar, &TabBarController::selected, &m_bar, [this](int index) { didSelect(index); });
}

AppTabs::~AppTabs()
{
    m_others.setOnSettingsTabJump(nullptr);
    m_bar.setSelectionGuard(nullptr);
    QObject::disconnect(m_selection);
}

void AppTabs::afterDelay(int ms, std::function<void()> fn)
{
    std::erase_if(m_delays, [](const auto &tick) { return !tick->isActive(); });
    m_delays.push_back(m_scheduler.singleShot(ms, std::move(fn)));
}

void AppTabs::resetTabbarWithAnimation(bool animated)
{
    if (animated)
        m_screens.fadeScreenDuration(0.5);

    const StyleManager &style = StyleManager::sharedManager();
    m_bar.tabBar()->setDark(style.isTabbarDarkColor());
    m_entries = TabSet::entries(StyleInputs::isPad());

    // The old lists go; nothing may reach them from here on.
    m_screens.setViewControllerCurrent(nullptr);
    m_bar.clear();
    m_screens.forgetTabLists();

    const bool flat = style.isFlatMode();
    for (const TabEntry &entry : std::as_const(m_entries)) {
        const QImage image = ImageStore::sharedInstance().imageNamed(flat ? entry.flatImage : entry.image);
        switch (entry.kind) {
        case TabEntry::Kind::DayList: {
            PlovikViewController *list = m_screens.makeDayList(entry.dayOffset);
            m_bar.addPage(list, entry.title, image);
            m_screens.addTabList(list);
            break;
        }
        case TabEntry::Kind::Settings:
            m_others.addSettingsTab(L(entry.title), image);
            m_screens.addTabList(nullptr);
            break;
        case TabEntry::Kind::FilterButton:
            m_bar.addButton(entry.title, image, Qt::darkGray);
            m_screens.addTabList(nullptr);
            break;
        default:
            m_bar.addButton(entry.title, image, Qt::black);
            m_screens.addTabList(nullptr);
            break;
        }
    }

    m_navigation.popToRoot(false);
    m_navigation.setBarHidden(true);
    resetSiboriBadge();
    // A tab the user chose meanwhile stays chosen.
    m_chosenSinceBuild = false;
    afterDelay(kGoTodayAfterBuildMs, [this] {
        if (!m_chosenSinceBuild)
            m_lists.goTodayTab();
    });
}

int AppTabs::indexOfKind(TabEntry::Kind kind) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].kind == kind)
            return i;
    }
    return -1;
}

bool AppTabs::isSettingsIndex(int index) const
{
    return index >= 0 && index < m_entries.size() && m_entries[index].kind == TabEntry::Kind::Settings;
}

bool AppTabs::shouldSelect(int index)
{
    SoundUtil::autoPlaySoundAtNo(kClickSound);
    if (flgResetTabBar)
        return true;
    if (index < 0 || index >= m_entries.size())
        return false;
    const TabEntry::Kind kind = m_entries[index].kind;
    if (m_entries[index].isButton()) {
        buttonAction(index, kind);
        return false;
    }
    return true;
}

void AppTabs::buttonAction(int index, TabEntry::Kind kind)
{
    const int back = m_screens.indexOf(m_screens.viewControllerCurrent());
    const bool onDayList = m_screens.listAt(m_bar.currentIndex()) != nullptr;
    std::function<void()> act;
    switch (kind) {
    case TabEntry::Kind::PrevDayButton:
        act = [this] { m_screens.movePrevDayView(); };
        break;
    case TabEntry::Kind::NextDayButton:
        act = [this] { m_screens.moveNextDayView(); };
        break;
    case TabEntry::Kind::AddButton:
        act = [this] {
            if (PlovikViewController *front = m_screens.frontCurrentView(); front && front->gestureHandler())
                front->gestureHandler()->doBtnAdd(QuickAddTime::defaultStart(m_bar.tabBar()));
        };
        break;
    case TabEntry::Kind::FilterButton:
        afterDelay(kFilterReturnMs, [this, back] { m_screens.selectTab(back); });
        presentFilterPicker(index);
        return;
    default:
        return;
    }
    if (onDayList) {
        act();
        return;
    }
    afterDelay(kReturnToTabMs, [this, back, act] {
        m_screens.selectTab(back);
        act();
    });
}

void AppTabs::presentFilterPicker(int filterIndex)
{
    CalendarPicker *picker = m_others.makeCalendarPicker();
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(true);
    picker->setSelectedCalId(CalFilterUtil::filterdCalId());
    picker->setCancelBtnText(CommonLangTools::isJa() ? QStringLiteral("解除") : QStringLiteral("release the filter"));
    QPointer<QWidget> view(picker->view());
    picker->setCompletionBlock([this, filterIndex, view](const std::optional<QString> &calendarIdentifier) {
        if (calendarIdentifier) {
            CalFilterUtil::setFilterWithCalId(*calendarIdentifier);
            m_lists.allEventReload();
            resetSiboriBadge();
            qCInfo(lcAppTabs).noquote() << "filter on:" << shiboriCalendar().title();
        } else {
            m_bar.setBadge(filterIndex, {});
            CalFilterUtil::cancelFilter();
            m_lists.allEventReload();
            qCInfo(lcAppTabs) << "filter released";
        }
        if (PlovikViewController *front = m_screens.frontCurrentView())
            m_screens.openListViewTargetdateOffset(front->flgDayOffset());
        m_machinery.refreshMiniCalDot();
        if (view && m_navigation.presentedScreen() == view)
            m_navigation.dismiss(true);
    });
    // Said once it has slid in, so that a click finds its rows in place.
    QObject::connect(&m_navigation, &NavigationStack::didShow, view, [view](QWidget *shown) {
        if (shown == view)
            qCInfo(lcAppTabs) << "filter picker on screen:" << view->metaObject()->className();
    });
    m_navigation.presentFullScreen(picker->view(), true);
}

void AppTabs::didSelect(int index)
{
    m_chosenSinceBuild = true;
    const bool settings = isSettingsIndex(index);
    if (!settings && flgResetTabBar) {
        flgResetTabBar = false;
        resetTabbar();
        m_lists.allEventReload();
        m_lists.setAllReloadFlg();
        return;
    }
    m_screens.closeListView();
    m_screens.closeMinical();
    if (flgAllEventNeedReload) {
        flgAllEventNeedReload = false;
        m_lists.allEventReload();
    }
    PlovikViewController *list = m_screens.listAt(index);
    if (list && static_cast<DayListView *>(list) == m_screens.viewControllerCurrent())
        m_machinery.refreshOrder(list->flgDayOffset());
    if (list) {
        m_others.setSettingsTabDisplayed(false);
        m_screens.setViewControllerCurrent(list);
        if (m_others.isEventMoveViewInHierarchy())
            m_others.closeEventMoveView();
        if (list->flgNeedReload())
            list->refresh1();
        m_changes.autoWaitView();
        return;
    }
    if (settings)
        settingsTabShown();
}

void AppTabs::settingsTabShown()
{
    m_others.setSettingsTabDisplayed(true);
    flgResetTabBar = true;
    m_others.reCreateEventMoveView();
    m_changes.autoWaitView();
}

QString AppTabs::badgeForTitle(const QString &title)
{
    return title.size() >= kBadgeFullTitleBelow ? title.left(kBadgeCutLength) : title;
}

EventCalendar AppTabs::shiboriCalendar()
{
    const QString id = CalFilterUtil::filterdCalId();
    if (id.isEmpty())
        return {};
    return EventManager::sharedManager()->calendarAtCalendarIdentifier(id);
}

void AppTabs::resetSiboriBadge()
{
    const int index = indexOfKind(TabEntry::Kind::FilterButton);
    if (index < 0)
        return;
    m_bar.setBadge(index, {});
    const EventCalendar calendar = shiboriCalendar();
    if (!calendar.isNull())
        m_bar.setBadge(index, badgeForTitle(calendar.title()));
}
