#include "shell/screens/dayscreens.h"

#include "core/dates/minicalrange.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "daylist/list/listgesturesetup.h"
#include "daylist/minical/minicalnavigation.h"
#include "daylist/rows/rowactions.h"
#include "daylist/search/searchviewcontroller.h"
#include "shell/screens/framebetween.h"
#include "shell/screens/minicaloverlay.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbar.h"
#include "toolkit/navigation/tabbarcontroller.h"
#include "toolkit/overlays/toastpresenter.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/util/escapekey.h"

#include <QLabel>

namespace {

constexpr int kOpenViewSound = 7;

} // namespace

DayScreens::DayScreens(QWidget &window, NavigationStack &navigation, TabBarController &bar)
    : m_window(window), m_navigation(navigation), m_bar(bar), m_lists(*this)
{
    m_searchFactory = [this] { return new SearchViewController(*this); };
}

DayScreens::~DayScreens() = default;

void DayScreens::answerWith(const Answerers &answerers)
{
    m_listHost.emplace(answerers.listHost);
    m_miniCal = &answerers.miniCalendar;
    m_isActive = answerers.isActive;
}

void DayScreens::dropDayLists()
{
    m_current = nullptr;
    delete m_searchView.data();
    delete m_modalStrip.data();
    delete m_modal.data();
    m_bar.clear();
    forgetTabLists();
}

PlovikViewController *DayScreens::makeDayList(int dayOffset, DayListPlace place)
{
    auto *list = new PlovikViewController(*m_listHost, dayOffset, nullptr, place);
    list->setNavigationHandler(std::make_unique<MiniCalNavigation>(*list->topBar(), *this));
    list->setRowActionHandler(std::make_unique<RowActions>(list->rowList(), list->appdel()));
    ListGestureSetup::installOn(*list, *this);
    return list;
}

// --- The tabs' lists ---------------------------------------------------------------------

QList<DayListView *> DayScreens::tabViewControllers() const
{
    QList<DayListView *> lists;
    for (const auto &list : m_tabLists)
        lists.append(list.data());
    return lists;
}

PlovikViewController *DayScreens::listAt(int index) const
{
    return index >= 0 && index < m_tabLists.size() ? m_tabLists[index].data() : nullptr;
}

int DayScreens::indexOf(const DayListView *list) const
{
    if (!list)
        return -1;
    for (int i = 0; i < m_tabLists.size(); ++i) {
        if (m_tabLists[i] && static_cast<const DayListView *>(m_tabLists[i].data()) == list)
            return i;
    }
    return -1;
}

int DayScreens::selectedTabIndex() const
{
    return m_bar.currentIndex();
}

void DayScreens::selectTab(int index)
{
    if (index < -1 || index >= m_bar.count())
        return;
    m_bar.setCurrentIndex(index);
}

PlovikViewController *DayScreens::viewControllerToday() const
{
    for (const auto &list : m_tabLists) {
        if (list && list->flgDayOffset() == 0)
            return list;
    }
    return nullptr;
}

bool DayScreens::isApplicationActive() const
{
    return m_isActive && m_isActive();
}

void DayScreens::setTabBadge(PlovikViewController *list, const QString &badge)
{
    const int index = indexOf(list);
    if (index >= 0)
        m_bar.setBadge(index, badge);
}

void DayScreens::forceGoToday()
{
    closeListView();
    m_lists.goTodayTab();
    m_lists.allEventReload();
}

// --- The modal list ---------------------------------------------------------------------------

QSize DayScreens::currentSize() const
{
    return m_bar.size();
}

int DayScreens::modalStripHeight() const
{
    return std::max(TabBar::kHeight, kMinimumStripHeight);
}

QRect DayScreens::modalListFrame() const
{
    const QSize size = currentSize();
    return QRect(0, 0, size.width(), size.height() - modalStripHeight());
}

QWidget *DayScreens::makeModalStrip()
{
    const QSize size = currentSize();
    const int strip = modalStripHeight();
    auto *black = new QWidget(&m_bar);
    black->setAutoFillBackground(true);
    QPalette palette = black->palette();
    palette.setColor(QPalette::Window, Qt::black);
    black->setPalette(palette);
    black->setAttribute(Qt::WA_TransparentForMouseEvents);
    black->setGeometry(0, size.height() - strip, size.width(), strip);
    ViewLayer::of(black)->setOpacity(0.0);
    black->show();
    return black;
}

void DayScreens::openListViewTargetdateOffset(int dayOffset)
{
    closeListView();
    for (int index = 0; index < m_tabLists.size(); ++index) {
        PlovikViewController *list = m_tabLists[index];
        if (list && list->flgDayOffset() == dayOffset) {
            selectTab(index);
            m_current = list;
            if (list->flgNeedReload())
                list->refresh1();
            return;
        }
    }
    QWidget *black = makeModalStrip();
    m_modalStrip = black;

    PlovikViewController *list = makeDayList(dayOffset, DayListPlace::Modal);
    list->setParent(&m_bar);
    list->setGeometry(modalListFrame());
    selectTab(-1);
    m_modal = list;
    list->show();
    list->raise();
    // It has the keys; Esc leaves it for the tab it was laid over.
    list->setFocus(Qt::OtherFocusReason);
    EscapeKey::closes(list, [this] { backToTabBelowListView(); });
    list->refresh1();
    if (m_miniCal)
        m_miniCal->raise();
    ViewAnimation(black).step(kModalStripFadeInMs / 1000.0).opacity(0.5).start(QStringLiteral("strip"));
}

void DayScreens::closeListView()
{
    if (m_modal) {
        // It goes later: from now on no load reaches it.
        m_modal->leaveLoads();
        m_modal->hide();
        m_modal->deleteLater();
    }
    if (m_modalStrip) {
        m_modalStrip->hide();
        m_modalStrip->deleteLater();
    }
    m_modal = nullptr;
    m_modalStrip = nullptr;
}

void DayScreens::backToTabBelowListView()
{
    // Not from under the mini calendar, which has a close of its own.
    if (m_miniCal && m_miniCal->isDispMinical())
        return;
    PlovikViewController *below = listAt(indexOf(m_current));
    if (!below)
        below = viewControllerToday();
    if (below)
        openListViewTargetdateOffset(below->flgDayOffset());
    else
        closeListView();
}

void DayScreens::closeListViewOnlyBlack()
{
    if (m_modalStrip)
        ViewAnimation(m_modalStrip).step(0.2).opacity(0.0).start(QStringLiteral("strip"));
}

void DayScreens::resetListViewFrame()
{
    if (!m_modal)
        return;
    const QRect from = m_modal->geometry();
    const QRect to = modalListFrame();
    QPointer<PlovikViewController> list = m_modal;
    ViewAnimation(m_modal.data())
        .step(kModalFrameMs / 1000.0)
        .value(0, 1,
               [list, from, to](qreal t) {
                   if (list)
                       list->setGeometry(frameBetween(from, to, t));
               })
        .start(QStringLiteral("frame"));
    if (m_modalStrip)
        ViewAnimation(m_modalStrip).step(kModalFrameMs / 1000.0).opacity(0.5).start(QStringLiteral("strip"));
}

PlovikViewController *DayScreens::frontCurrentView() const
{
    if (m_modal)
        return m_modal;
    return dynamic_cast<PlovikViewController *>(m_current);
}

// --- Day moves and transitions -------------------------------------------------------------

void DayScreens::moveNextDayView()
{
    slideDay(true);
}

void DayScreens::movePrevDayView()
{
    slideDay(false);
}

void DayScreens::slideDay(bool next)
{
    const bool pad = StyleInputs::isPad();
    QPixmap picture;
    if (!pad)
        picture = m_window.grab();
    PlovikViewController *front = frontCurrentView();
    const int from = front ? front->flgDayOffset() : 0;
    int to = next ? from + 1 : from - 1;
    if (next && from >= MiniCalRange::maxOffset())
        to = MiniCalRange::maxOffset();
    if (!next && from <= MiniCalRange::minOffset())
        to = MiniCalRange::minOffset();
    if (to == from)
        return;
    openListViewTargetdateOffset(to);
    if (picture.isNull())
        return;
    PlovikViewController *now = frontCurrentView();
    if (!now)
        return;
    auto *slide = new QLabel(now);
    slide->setPixmap(picture);
    slide->setAttribute(Qt::WA_TransparentForMouseEvents);
    slide->setGeometry(QRect(QPoint(0, -now->geometry().y()), picture.size() / picture.devicePixelRatio()));
    slide->show();
    slide->raise();
    const int width = slide->width();
    const bool toLeft = (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_DERUR_DIRECTION) == 0) == next;
    const int targetX = toLeft ? -width : width;
    ViewAnimation(slide)
        .step(kDaySlideSeconds)
        .moveTo(QPoint(targetX, slide->y()))
        .opacity(0.0)
        .start(QStringLiteral("daySlide"), [slide] { slide->deleteLater(); });
}

QLabel *DayScreens::pictureOnTop(const QPixmap &pixmap)
{
    auto *picture = new QLabel(&m_window);
    picture->setPixmap(pixmap);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setGeometry(m_window.rect());
    picture->show();
    picture->raise();
    return picture;
}

void DayScreens::upScreenDuration(double seconds)
{
    if (StyleInputs::isPad())
        return;
    QLabel *picture = pictureOnTop(m_window.grab());
    ViewAnimation(picture)
        .step(seconds)
        .moveTo(QPoint(0, -picture->height()))
        .start(QStringLiteral("upScreen"), [picture] { picture->deleteLater(); });
}

void DayScreens::fadeScreenDuration(double seconds)
{
    if (StyleInputs::isPad() || !m_window.isVisible())
        return;
    QLabel *picture = pictureOnTop(m_window.grab());
    ViewAnimation(picture).step(seconds).opacity(0.0).start(QStringLiteral("fadeScreen"),
                                                            [picture] { picture->deleteLater(); });
}

// --- Mini calendar --------------------------------------------------------------------------

void DayScreens::ensureMiniCalendar()
{
    if (m_miniCal)
        m_miniCal->ensureMiniCalendar();
}

void DayScreens::setMiniCalendarNeedsReload()
{
    if (m_miniCal)
        m_miniCal->setMiniCalendarNeedsReload();
}

void DayScreens::setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt)
{
    if (m_miniCal)
        m_miniCal->setMiniCalendarDots(dayOffset, tontalCnt, uncompCnt);
}

void DayScreens::openMinical()
{
    if (m_miniCal)
        m_miniCal->openMinicalAtPosition(MiniCalOverlay::Position::Top);
}

void DayScreens::openMinicalBot()
{
    if (m_miniCal)
        m_miniCal->openMinicalAtPosition(MiniCalOverlay::Position::Middle);
}

void DayScreens::closeMinical()
{
    if (m_miniCal)
        m_miniCal->closeMinical();
}

void DayScreens::refreshMiniCalDot()
{
    if (m_miniCal)
        m_miniCal->refreshMiniCalDot();
}

std::optional<int> DayScreens::modalListDayOffset() const
{
    if (m_modal)
        return m_modal->flgDayOffset();
    return std::nullopt;
}

std::optional<int> DayScreens::currentListDayOffset() const
{
    if (PlovikViewController *list = listAt(m_bar.currentIndex()))
        return list->flgDayOffset();
    return std::nullopt;
}

bool DayScreens::showTip(const QString &text)
{
    PlovikViewController *list = frontCurrentView();
    if (!list)
        return false;
    list->showNotice(L(QStringLiteral("info")), text, ToastPresenter::kStayMilliseconds);
    return true;
}

// --- Search ------------------------------------------------------------------------------------

void DayScreens::showSearchView()
{
    if (m_searchView || !m_searchFactory)
        return;
    SoundUtil::autoPlaySoundAtNo(kOpenViewSound);
    QWidget *screen = m_searchFactory();
    if (!screen)
        return;
    m_searchView = screen;
    closeListView();
    m_navigation.push(screen, true);
}

DayListView *DayScreens::searchResultList() const
{
    auto *search = dynamic_cast<SearchViewController *>(m_searchView.data());
    return search ? search->resuliList() : nullptr;
}

void DayScreens::doPopViewController()
{
    m_navigation.pop(true);
    m_searchView = nullptr;
}
