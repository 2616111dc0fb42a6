#include "daylist/list/plovikviewcontroller.h"

#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/delayedblock.h"
#include "core/moves/eventutil.h"
#include "core/settings/userdefmanager.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/header/daytopbar.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/host/listhost.h"
#include "daylist/list/fliptransition.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/listnavigationhandler.h"
#include "daylist/list/quickbarhandler.h"
#include "daylist/list/rowactionhandler.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/overlays/noticestrip.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/util/useractivity.h"

#include <QShowEvent>
#include <QTimer>

namespace {

qint64 setting(const QString &key)
{
    return StyleInputs::integerSetting(key);
}

} // namespace

PlovikViewController::PlovikViewController(const ListHost &host, int dayOffset, QWidget *parent, DayListPlace place)
    : QWidget(parent), m_host(host), m_dayOffset(dayOffset), m_topBar(new DayTopBar(this)),
      m_table(new SectionedList(this)), m_countdown(*this, [this] { emit countdownChanged(); }),
      m_source(*this, m_content, *m_table, *this, *this, *this, m_countdown), m_frame(*this, *m_topBar, *m_table),
      m_announcer(m_content, this, host.screens, host.appBadge, host.readOut)
{
    setAutoFillBackground(true);
    m_table->viewport()->setAutoFillBackground(true);
    m_content.setSections(DaySections::current());
    m_table->setDataSource(&m_source);

    connect(m_topBar->btnKirikae(), &QAbstractButton::clicked, this, [this] { tapKirikae(); });
    connect(m_topBar->btnAdd(), &QAbstractButton::clicked, this,
            [this] { doBtnAdd(QuickAddTime::defaultStart(m_topBar->btnAdd())); });
    connect(m_topBar->btnTopMinicalOpen(), &QAbstractButton::clicked, this, [this] { tapOpenList(true); });
    connect(m_table, &SectionedList::rowTapped, this, [this](const IndexPath &path) {
        if (rows())
            rows()->rowSelected(path);
    });
    connect(m_table, &SectionedList::rowLongPressed, this, [this](const IndexPath &path, GesturePhase phase) {
        if (rows())
            rows()->rowLongPressed(path, phase);
    });
    m_frame.layout(m_quickBar.get());
    m_host.loads.subscribe(*this, place);
}

PlovikViewController::~PlovikViewController()
{
    leaveLoads();
    GestureRouter::instance().removeHandlers(m_topBar->btnTopMinicalOpen());
    // The rows and headers go with the table; it must not ask a half-gone source.
    m_table->setDataSource(nullptr);
}

void PlovikViewController::leaveLoads()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    m_host.loads.leave(*this);
}

// --- Handlers -------------------------------------------------------------------------

void PlovikViewController::setRowActionHandler(std::unique_ptr<RowActionHandler> handler)
{
    m_rowActions = std::move(handler);
}

void PlovikViewController::setNavigationHandler(std::unique_ptr<ListNavigationHandler> handler)
{
    m_navigation = std::move(handler);
}

void PlovikViewController::setQuickBarHandler(std::unique_ptr<QuickBarHandler> handler)
{
    m_quickBar = std::move(handler);
}

void PlovikViewController::setGestureHandler(std::unique_ptr<ListGestureHandler> handler)
{
    m_gestures = std::move(handler);
}

// --- View lifecycle --------------------------------------------------------------------

void PlovikViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;

    GestureRouter::instance().setLongPressHandler(
        m_topBar->btnTopMinicalOpen(), LongPressOptions{kMinicalLongPressMs, GestureRouter::kDragSlop},
        [this](const GestureEvent &event) {
            if (m_navigation)
                m_navigation->minicalLongPressed(event.phase);
        });
    m_table->setRowLongPress(LongPressOptions{kRowLongPressMs, kRowLongPressMovement,
                                              [this] { return rows() && rows()->takesLongPress(); }});

    // The list fades in on its first showing.
    ViewLayer::of(m_table)->setOpacity(kFadeInFrom);
    ViewAnimation(m_table).step(kFadeInMs / 1000.0).opacity(1.0).start(QStringLiteral("fadeIn"));

    initDisp1();
}

void PlovikViewController::initDisp1()
{
    refleshRowAlldayIndex();
    showHeaderTexts();
    // A result list holds no lock: today's must stay with today's list.
    if (!isSearchMode())
        m_host.locks.removeLockR1_atOffset(m_dayOffset);
    setFlgComTaskDisp(setting(DayListKeys::USERDEF_SETTINGS_DEF_COMP_DISP) != 0);
    refreshBadge();
    resetStyle();
    if (m_gestures)
        m_gestures->addGesture();
    makePullControl();
    m_frame.installQuickBar(m_quickBar.get(), setting(DayListKeys::USERDEF_QUICKBAR_OFF) == 0 && !isSearchMode());
}

void PlovikViewController::makePullControl()
{
    // A list without gestures (the search's result list) has no pull action to run.
    if (setting(DayListKeys::USERDEF_SETTINGS_PULLTO_SETTING) == kNoPullControl || !m_gestures) {
        m_table->setBounces(false);
        m_table->setPullControl(nullptr);
        return;
    }
    auto *control = new PullControl;
    connect(control, &PullControl::triggered, this, [this] { m_gestures->doPullToRefresh(); });
    m_table->setPullControl(control);
    if (const QString title = m_gestures->pullToTitle(); !title.isEmpty())
        control->setTitle(title);
    m_table->setBounces(true);
}

void PlovikViewController::viewWillAppear()
{
    performBlock(this, [this] { initDisp2(); }, kAppearDelayMs / 1000.0);
    m_host.screens.setUserActivity(m_dayOffset == 0 ? PlovikActivities::activityShowToday()
                                              : PlovikActivities::activitySpeechToday());
}

void PlovikViewController::initDisp2()
{
    forceFullReload();
    const DaySections before = m_content.sections();
    refleshRowAlldayIndex();
    // Rows already shown belong to the old order of the sections.
    if (!(m_content.sections() == before))
        m_table->reloadData();
    m_host.rootBar.setRootNavigationBarHidden(true, true);
    if (m_dayOffset == 0 && !isSearchMode()
        && UserDefManager::sharedManager()->boolForKey(DayListKeys::NEED_STARTUPCHECK))
        m_host.startupCheck.startupCheckProc();
    m_host.messages.openMessage();
    if (m_refreshOnNextAppear) {
        if (m_needReload)
            refreshOrder();
        m_refreshOnNextAppear = false;
    }
    const auto restoreSelected = [](SectionedList *table) {
        if (auto *row = qobject_cast<RootViewCell *>(table->rowWidget(table->selectedIndexPath())))
            row->animateRowAlpha(1.0, kRowAlphaMs);
    };
    restoreSelected(m_table);
    PlovikViewController *modal = m_host.screens.modalCalView();
    if (modal && modal != this)
        restoreSelected(modal->myTableView());
    refreshBadge();
    if (m_gestures && refreshControl()) {
        if (const QString title = m_gestures->pullToTitle(); !title.isEmpty())
            refreshControl()->setTitle(title);
    }
    if (modal)
        m_host.screens.resetListViewFrame();
}

void PlovikViewController::viewDidAppear()
{
    initDisp3();
}

void PlovikViewController::initDisp3()
{
    if (m_host.screens.modalCalView())
        m_host.screens.resetListViewFrame();
    for (ListRow *row : m_table->visibleRows()) {
        if (auto *cell = qobject_cast<RootViewCell *>(row))
            m_source.updateCell(*cell);
    }
}

void PlovikViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    loadViewIfNeeded();
    viewWillAppear();
    QTimer::singleShot(0, this, [this] { viewDidAppear(); });
}

NoticeStrip *PlovikViewController::showNotice(const QString &title, const QString &text, int ms)
{
    if (NoticeStrip *shown = notice())
        shown->dismiss();
    auto *strip = new NoticeStrip(title, text, this);
    connect(strip, &NoticeStrip::closed, this, [this, strip] {
        if (m_frame.notice() == strip)
            m_frame.setNotice(nullptr, m_quickBar.get());
    });
    strip->show();
    m_frame.setNotice(strip, m_quickBar.get());
    if (ms > 0)
        strip->closeAfter(ms);
    return strip;
}

NoticeStrip *PlovikViewController::notice() const
{
    return qobject_cast<NoticeStrip *>(m_frame.notice());
}

void PlovikViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_frame.layout(m_quickBar.get());
}

// --- The day ---------------------------------------------------------------------------

void PlovikViewController::setTodayDate(const QDateTime &date)
{
    m_todayDate = date;
    m_strToday = CommonDateFormTools::getBaseDateFormat(date);
}

QString PlovikViewController::getStrTodayWithEvent(const CalendarEvent &event) const
{
    return isSearchMode() ? CommonDateFormTools::getBaseDateFormat(event.startDate()) : m_strToday;
}

int PlovikViewController::dayOffsetWithEvent(const CalendarEvent &event) const
{
    return isSearchMode() ? DateUtil().diffDay(event.startDate()) : m_dayOffset;
}

void PlovikViewController::refreshMiniCalDotWithEvent(const CalendarEvent &event)
{
    m_host.loads.refreshMiniCalDotAtOffset(dayOffsetWithEvent(event));
}

void PlovikViewController::refleshRowAlldayIndex()
{
    m_content.setSections(DaySections::current());
}

void PlovikViewController::showHeaderTexts()
{
    m_topBar->setTexts(m_headerTexts);
}

// --- Loads ------------------------------------------------------------------------------

void PlovikViewController::refresh1()
{
    if (isSearchMode()) {
        refresh_search();
        return;
    }
    if (!m_host.locks.isLockR1_atOffset(m_dayOffset)) {
        m_host.locks.setLockR1_atOffset(m_dayOffset);
        m_needReload = false;
        // The calendar day at the offset, at the present time of day: a
        // day is not always 86,400 s long.
        setTodayDate(DateUtil().dateByAddingDay(Clock::now(), m_dayOffset));
        m_headerTexts = DayHeaderTexts::forDate(m_todayDate, StyleManager::sharedManager().dispDateForceUSformat());
        showHeaderTexts();
        m_needReload = false;
        const int offset = m_dayOffset;
        performBlock(this, [this, offset] { m_host.loads.startRefreshArrayDataWithOffset(offset); },
                     kLoadDelayMs / 1000.0);
        return;
    }
    if (m_host.loads.isEventLoading())
        m_needReload = true;
}

void PlovikViewController::setLoadedDay(const LoadedDay &day)
{
    if (m_content.setLoadedDay(day))
        forceFullReload();
}

void PlovikViewController::refresh2()
{
    if (isSearchMode()) {
        refresh_search();
        return;
    }
    if (m_host.locks.isLockR2_atOffset(m_dayOffset)) {
        m_needReload = true;
        return;
    }
    m_host.locks.setLockR2_atOffset(m_dayOffset);
    m_content.recountUnCompTaskCnt();
    searchNextSchedule();
    m_host.masterDate.resetMaseterScDate();
    // No next event is left: no countdown to a past one.
    if (m_dayOffset == 0 && !m_nextScheduleDate.isValid())
        m_countdown.clear();
    refreshBadge();
    autoReload();
    showHeaderTexts();
    m_host.locks.removeLockR1_atOffset(m_dayOffset);
    m_host.locks.removeLockR2_atOffset(m_dayOffset);
    if (PullControl *control = refreshControl(); control && control->isRefreshing())
        control->endRefreshing();
    m_host.waitViews.autoWaitView();
    m_host.loads.completeRefreshOrder(m_dayOffset);
    if (m_needReload)
        refresh1();
    if (m_dayOffset == 0)
        doSpeach();
}

void PlovikViewController::refresh_search()
{
    QTimer::singleShot(0, this, [this] {
        m_content.setSearchResults(EventUtil().getEventsSearchword(m_searchText));
        forceFullReload();
        autoReload();
    });
}

void PlovikViewController::refreshOrder()
{
    // A result list is no day of the machinery: it searches again itself.
    if (isSearchMode()) {
        refresh_search();
        return;
    }
    m_host.overlays.showWaitView(this);
    m_host.loads.refreshOrder(m_dayOffset);
}

// --- Display -----------------------------------------------------------------------------

void PlovikViewController::autoReload()
{
    const int rows0 = m_content.numberOfRows(0);
    const int rows1 = m_content.numberOfRows(1);
    if (m_pastOffset == m_dayOffset && rows0 == m_pastRows0 && rows1 == m_pastRows1)
        m_table->reloadVisibleRows();
    else
        m_table->reloadData();
    m_pastRows0 = rows0;
    m_pastRows1 = rows1;
    m_pastOffset = m_dayOffset;
}

void PlovikViewController::refreshBadge()
{
    // A result list is no day of the tabs: it has no badge to give.
    if (isSearchMode())
        return;
    m_announcer.refreshBadge(m_dayOffset == 0);
}

void PlovikViewController::refleshBtnKirikae()
{
    m_topBar->refleshBtnKirikae(flgComTaskDisp());
}

void PlovikViewController::doSpeach()
{
    m_announcer.speak();
}

void PlovikViewController::tapKirikae()
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CLICK);
    setFlgComTaskDisp(!flgComTaskDisp());
    if (m_flip)
        delete m_flip.data();
    m_flip = FlipTransition::run(m_table, kFlipMs, [this] {
        refleshBtnKirikae();
        m_table->reloadData();
    });
}

void PlovikViewController::tapOpenList(bool fromTopBar)
{
    if (m_navigation)
        m_navigation->tapOpenList(fromTopBar);
}

bool PlovikViewController::isSideMenuOpen() const
{
    return m_quickBar && m_quickBar->isSideMenuOpen();
}

void PlovikViewController::doBtnAdd(const QuickAddTime &time)
{
    if (m_gestures)
        m_gestures->doBtnAdd(time);
}

void PlovikViewController::setNextAddDefCalID(const QString &calendarIdentifier)
{
    if (m_gestures)
        m_gestures->setNextAddDefCalID(calendarIdentifier);
}

void PlovikViewController::resetStyle()
{
    const StyleManager &sm = StyleManager::sharedManager();
    m_topBar->resetStyle();
    refleshBtnKirikae();
    QPalette viewport = m_table->viewport()->palette();
    viewport.setBrush(QPalette::Window, sm.tableBackColor());
    viewport.setBrush(QPalette::Base, sm.tableBackColor());
    m_table->viewport()->setPalette(viewport);
    m_frame.applyViewBackground();
    if (m_quickBar && m_frame.quickBarSpace() > 0)
        m_quickBar->resetStyle();
    // Rows and section headers take the new skin now, not at their next use.
    m_table->reloadData();
}

int PlovikViewController::preferredStatusBarStyle() const
{
    return StyleManager::sharedManager().statusBarStyle();
}

PullControl *PlovikViewController::refreshControl() const
{
    return m_table->pullControl();
}

// --- Countdown ----------------------------------------------------------------------------

void PlovikViewController::setNextScheduleDate(const QDateTime &date)
{
    m_nextScheduleDate = date;
    if (m_dayOffset == 0 && !date.isValid())
        m_countdown.clear();
}

void PlovikViewController::searchNextSchedule()
{
    m_nextScheduleDate = m_content.nextScheduleAfter(Clock::now());
}

void PlovikViewController::reloadHeader1()
{
    searchNextSchedule();
    m_host.masterDate.resetMaseterScDate();
    if (m_dayOffset != 0)
        return;
    if (!m_nextScheduleDate.isValid()) {
        m_countdown.clear();
        return;
    }
    m_countdown.draw(m_nextScheduleDate);
}
