#include "daylist/gestures/listgestures.h"

#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "daylist/header/daytopbar.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/editingscreens.h"
#include "daylist/host/eventmovemenu.h"
#include "daylist/host/gesturekeys.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/list/daylistcontent.h"
#include "daylist/list/listreload.h"
#include "daylist/list/listsidemenu.h"
#include "daylist/list/listtopbaractions.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// One flag per direction for every list: a swipe already being handled
// takes no second one.
bool g_leftSwipeRunning = false;
bool g_rightSwipeRunning = false;

} // namespace

ListGestures::ListGestures(const Parts &parts, ListGestureHost &host)
    : m_list(parts), m_host(host)
{
}

ListGestures::~ListGestures()
{
    GestureRouter::instance().removeHandlers(&m_list.screen);
}

void ListGestures::addGesture()
{
    GestureRouter &router = GestureRouter::instance();
    // A flick is judged where it started.
    router.setFlickHandler(&m_list.screen, [this](const GestureEvent &event) {
        if (event.direction < 0)
            handleDerurLeftGesture(event.position);
        else
            handleDerurRightGesture(event.position);
    });
    // Taps reach the views under the finger as well.
    router.setTapHandler(&m_list.screen, [this](const GestureEvent &event) { handleTapGesture(event.position); });
}

void ListGestures::doBtnAdd(const QuickAddTime &time)
{
    m_list.adds.doBtnAdd(time);
}

void ListGestures::setNextAddDefCalID(const QString &calendarIdentifier)
{
    m_list.adds.setNextAddDefCalID(calendarIdentifier);
}

// --- Pull-down menu -----------------------------------------------------------------------

QString ListGestures::pullToTitle() const
{
    const qint64 action = StyleInputs::integerSetting(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING);
    if (action < PullReload || action > PullShowTicked)
        return {};
    return L(QStringLiteral("SETTINGS_PULLTO_SETTING_menu%1").arg(action + 1));
}

void ListGestures::doPullToRefresh()
{
    double spinnerSeconds = kOtherSpinnerSeconds;
    switch (StyleInputs::integerSetting(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING)) {
    case PullReload:
        // The applied load stops the spinner.
        m_list.reload.refreshOrder();
        return;
    case PullAdd:
        doBtnAdd(QuickAddTime::defaultStart());
        spinnerSeconds = kAddSpinnerSeconds;
        break;
    case PullMiniCalendar:
        // Asked with the list's view: the mini calendar at the top.
        m_list.topBar.tapOpenList(true);
        break;
    case PullShowTicked:
        m_list.topBar.tapKirikae();
        break;
    default:
        // No action (the control outlived its setting): nothing to wait for.
        spinnerSeconds = 0;
        break;
    }
    QPointer<PullControl> control = m_list.table.pullControl();
    performBlock(
        &m_list.screen,
        [control] {
            if (control && control->isRefreshing())
                control->endRefreshing();
        },
        spinnerSeconds);
}

// --- Rows band ----------------------------------------------------------------------------

bool ListGestures::isCellOverAtPoint(const QPointF &point) const
{
    const float top = float(DayTopBar::barHeight());
    const int rows = m_list.content.numberOfRows(0) + m_list.content.numberOfRows(1);
    const float bottom = std::max(top + 44.0f * float(rows) + 40.0f, 50.0f);
    const float y = float(point.y());
    return top < y && y < bottom;
}

// --- Day swipes ---------------------------------------------------------------------------

void ListGestures::handleDerurLeftGesture(const QPointF &point)
{
    handleSwipe(point, g_leftSwipeRunning, &ListGestures::doLeftAction);
}

void ListGestures::handleDerurRightGesture(const QPointF &point)
{
    handleSwipe(point, g_rightSwipeRunning, &ListGestures::doRightAction);
}

void ListGestures::handleSwipe(const QPointF &point, bool &running, void (ListGestures::*action)())
{
    if (isCellOverAtPoint(point) || running)
        return;
    const QScopedValueRollback<bool> guard(running, true);
    (this->*action)();
}

void ListGestures::doLeftAction()
{
    moveDay(StyleInputs::integerSetting(GestureKeys::USERDEF_DERUR_DIRECTION) == 0);
}

void ListGestures::doRightAction()
{
    moveDay(StyleInputs::integerSetting(GestureKeys::USERDEF_DERUR_DIRECTION) != 0);
}

void ListGestures::moveDay(bool next)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    if (next)
        m_host.moveNextDayView();
    else
        m_host.movePrevDayView();
}

// --- Taps below the rows ------------------------------------------------------------------

void ListGestures::handleTapGesture(const QPointF &point)
{
    if (m_list.sideMenu.isSideMenuOpen() || isCellOverAtPoint(point) || isPostponeMenuShown())
        return;
    const QSizeF size = appCurrentSize();
    const qreal x = point.x();
    const qreal y = point.y();
    if (y <= 0.33 * size.height())
        return;
    const bool sides = StyleInputs::integerSetting(GestureKeys::USERDEF_YOHAKU_TAP_SIDE) != 0;
    if (x < 0.33 * size.width()) {
        if (sides)
            doRightAction();
        return;
    }
    if (x <= 0.66 * size.width()) {
        switch (StyleInputs::integerSetting(GestureKeys::USERDEF_YOHAKU_TAP_CENTER)) {
        case 1:
            doBtnAdd(QuickAddTime::defaultStart());
            break;
        case 2:
            // Asked without a sender: the mini calendar in the middle.
            m_list.topBar.tapOpenList(false);
            break;
        case 3:
            m_list.topBar.tapKirikae();
            break;
        default:
            break;
        }
        return;
    }
    // Beyond the table lie the side buttons.
    if (sides && x <= m_list.table.width())
        doLeftAction();
}

QSizeF ListGestures::appCurrentSize() const
{
    return QSizeF(m_list.screens.currentSize());
}

bool ListGestures::isPostponeMenuShown() const
{
    EventMoveMenu *menu = m_list.editing.eventMoveMenuViewController();
    return menu && menu->isShown();
}
