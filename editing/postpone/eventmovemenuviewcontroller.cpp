#include "editing/postpone/eventmovemenuviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/delayedblock.h"
#include "daylist/host/listappdelegate.h"
#include "daylist/widgets/skinbutton.h"
#include "editing/handover/eventhandover.h"
#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponehandover.h"
#include "editing/postpone/postponemenuframe.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/stylemanager.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPostpone, "plovik.postpone", QtInfoMsg)

const QColor kCaptionOff = QColor::fromRgbF(0.667, 0.667, 0.667);

} // namespace

EventMoveMenuViewController::EventMoveMenuViewController(ListAppDelegate &appdel)
    : m_appdel(appdel), m_handOver(std::make_shared<EventHandOver>(*this, appdel))
{
    build();
}

EventMoveMenuViewController::~EventMoveMenuViewController() = default;

QWidget *EventMoveMenuViewController::view()
{
    if (!m_frame || !m_frame->view())
        build();
    return m_frame->view();
}

QWidget *EventMoveMenuViewController::btnBack()
{
    view();
    return m_frame->backdrop();
}

bool EventMoveMenuViewController::flgSecViewActive() const
{
    return m_frame->secViewShown();
}

bool EventMoveMenuViewController::flgTrdViewActive() const
{
    return m_frame->trdViewShown();
}

PostponeFirstPage *EventMoveMenuViewController::firstPage() const
{
    return m_frame->firstPage();
}

PostponeWeekdayPage *EventMoveMenuViewController::secView() const
{
    return m_frame->secView();
}

PostponeDatePage *EventMoveMenuViewController::trdView() const
{
    return m_frame->trdView();
}

void EventMoveMenuViewController::setTargetEvent(const CalendarEvent &event)
{
    m_mover.setTargetEvent(event);
}

// --- Building -------------------------------------------------------------------------

void EventMoveMenuViewController::build()
{
    // Rows and skin count from one building to the next.
    m_settings = PostponeSettings::read();
    m_fourARow = m_settings.fourARow();
    m_moving = false;
    m_closing = false;
    m_frame.reset();
    m_frame = std::make_unique<PostponeMenuFrame>(
        m_appdel.currentSize(), m_fourARow,
        PostponeMenuFrame::Hooks{[this] {
                                     // On screen: the first page, ready for the keys.
                                     hideSecView_now();
                                     qCInfo(lcPostpone) << "postpone menu shown";
                                 },
                                 [this] { viewHidden(); }, [this](int key) { return keyPressed(key); }});
    connectActions();
    addGesture();
    hideSecView_now();
    refreshDisplay();
}

void EventMoveMenuViewController::connectActions()
{
    PostponeFirstPage *first = firstPage();
    for (int r = 0; r < 3; ++r) {
        for (int tag = 1; tag <= 4; ++tag) {
            SkinButton *button = first->button(PostponeRow(r), tag);
            connect(button, &QAbstractButton::clicked, this, [this, button, r] {
                switch (PostponeRow(r)) {
                case PostponeRow::Day: tapMoveDay(button); break;
                case PostponeRow::Time: tapNextHour(button); break;
                case PostponeRow::Band: tapMorning(button); break;
                }
            });
        }
    }
    connect(first->btnCopyCheck(), &QAbstractButton::clicked, this, [this] { tapCopyCheck(); });
    connect(first->btnCopyTitle(), &QAbstractButton::clicked, this, [this] { tapCopyCheck(); });
    connect(first->btnMiniFow(), &QAbstractButton::clicked, this, [this] { doFowBtn(); });
    connect(first->btnVrlLink(), &QAbstractButton::clicked, this, [this, first] {
        if (m_handOver)
            m_handOver->tapVintrel(first->btnVrlLink());
    });
    for (int weekday = 1; weekday <= 7; ++weekday) {
        SkinButton *button = secView()->weekdayButton(weekday);
        connect(button, &QAbstractButton::clicked, this, [this, button] { doChangeWeekDay(button); });
    }
    connect(secView()->btnCngDate(), &QAbstractButton::clicked, this, [this] { doChangeDate(); });
    connect(secView()->btnMiniBack(), &QAbstractButton::clicked, this, [this] { doBakBtn(); });
    connect(trdView()->doneButton(), &QAbstractButton::clicked, this, [this] { doCloseChangeDate(); });
    // A tap beside the panel closes the menu, unless a move closes it already.
    connect(m_frame->backdrop(), &QAbstractButton::clicked, this, [this] {
        if (!m_moving)
            tapCancel();
    });
}

void EventMoveMenuViewController::addGesture()
{
    QWidget *menuView = m_frame->view();
    // A tap beside the panel, on the view itself, closes as a tap on the backdrop does.
    GestureRouter::instance().setTapHandler(menuView, [this, menuView](const GestureEvent &tap) {
        if (tap.pressed == menuView && !m_moving)
            tapCancel();
    });
    GestureRouter::instance().setFlickHandler(
        menuView,
        [this](const GestureEvent &flick) {
            if (flick.orientation == Qt::Vertical)
                flick.direction > 0 ? handleDerurDownGesture() : handleDerurUpGesture();
            else
                flick.direction < 0 ? handleDerurLeftGesture() : handleDerurRightGesture();
        },
        Qt::Horizontal | Qt::Vertical);
}

bool EventMoveMenuViewController::keyPressed(int key)
{
    switch (key) {
    case Qt::Key_Escape: handleDerurDownGesture(); return true;
    case Qt::Key_Left: handleDerurLeftGesture(); return true;
    case Qt::Key_Right: handleDerurRightGesture(); return true;
    case Qt::Key_Up: handleDerurUpGesture(); return true;
    default: return false;
    }
}

void EventMoveMenuViewController::viewHidden()
{
    // Off screen the pages go at once.
    m_frame->dropTrdView();
    m_frame->parkSecView();
}

// --- The first page ---------------------------------------------------------------------

void EventMoveMenuViewController::refreshDisplay()
{
    view();
    const CalendarEvent event = EventManager::sharedManager()->selectedEvent();
    PostponeSettings settings = PostponeSettings::read();
    settings.rows = m_fourARow ? 4 : 3;
    m_settings = settings;
    firstPage()->fadeButtonsIn();
    firstPage()->showState(PostponeRules::firstPage(settings, PostponeEventFacts::of(event)), m_fourARow);
    if (event.isNull()) {
        firstPage()->setEventTexts({}, {}, {});
    } else {
        firstPage()->setEventTexts(event.title(), CommonDateFormTools::formatStringFromDateFull(event.startDate()),
                                   EventUtil().getShortDate(event));
    }
    secView()->setTitle(event.isNull() ? QString() : event.title());
}

void EventMoveMenuViewController::refleshCopyCheck()
{
    view();
    const bool on = m_flgCopyCheck;
    firstPage()->showCopyMode(on);
    performBlock(
        this,
        [this, on] {
            if (on == m_flgCopyCheck && m_frame && firstPage())
                firstPage()->setCopyCaptionColor(on ? StyleManager::sharedManager().enk_fontColor() : kCaptionOff);
        },
        kCopyCaptionDelaySeconds);
}

void EventMoveMenuViewController::tapCopyCheck()
{
    if (m_moving)
        return;
    m_flgCopyCheck = !m_flgCopyCheck;
    refleshCopyCheck();
}

// --- Moves ------------------------------------------------------------------------------

bool EventMoveMenuViewController::beginMove(SkinButton *sender, const QString &popKey)
{
    if (m_moving || m_closing || !m_frame || !m_frame->view() || !m_frame->view()->parentWidget())
        return false;
    m_moving = true;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_MOVE);
    if (sender)
        UtilAnime::animationFukuramu2Btn(sender, popKey);
    return true;
}

void EventMoveMenuViewController::afterPaint(std::function<void()> work)
{
    performBlock(this, std::move(work), kStoreDelaySeconds);
}

void EventMoveMenuViewController::scheduleClose()
{
    performBlock(this, [this] { tapCancel(); }, kCloseDelaySeconds);
}

void EventMoveMenuViewController::commitEvent(CalendarEvent &event)
{
    m_mover.commitEvent(event);
}

void EventMoveMenuViewController::tapMoveDay(SkinButton *sender)
{
    if (!beginMove(sender, QStringLiteral("animation_MoveDay_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
    firstPage()->fadeButtonsOut(sender);
    m_appdel.showWaitView(nullptr);
    const int tag = sender ? sender->tag() : 0;
    afterPaint([this, target, tag]() mutable {
        m_mover.moveDay(target, m_settings, tag);
        scheduleClose();
        commitEvent(target);
    });
}

void EventMoveMenuViewController::tapNextHour(SkinButton *sender)
{
    if (!beginMove(sender, QStringLiteral("animation_NextHour_button")))
        return;
    firstPage()->fadeButtonsOut(sender);
    m_appdel.showWaitView(nullptr);
    const int tag = sender ? sender->tag() : 0;
    afterPaint([this, tag] {
        CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
        m_mover.moveTime(target, m_settings, tag);
        scheduleClose();
        commitEvent(target);
    });
}

void EventMoveMenuViewController::tapMorning(SkinButton *sender)
{
    if (!beginMove(sender, QStringLiteral("animation_Morning_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
    firstPage()->fadeButtonsOut(sender);
    const int band = sender ? sender->tag() : 0;
    afterPaint([this, target, band]() mutable {
        const QDateTime oldStart = target.startDate();
        m_mover.moveBand(target, band);
        // Nothing to reload when the event already started at the band's time.
        if (target.startDate() != oldStart)
            m_appdel.showWaitView(nullptr);
        commitEvent(target);
        scheduleClose();
    });
}

// --- The weekday page -------------------------------------------------------------------

bool EventMoveMenuViewController::isMovableSelection() const
{
    return PostponeRules::isMovable(EventManager::sharedManager()->selectedEvent().calendar());
}

void EventMoveMenuViewController::showSecView()
{
    if (m_moving || m_closing)
        return;
    m_frame->showSecView(isMovableSelection());
}

void EventMoveMenuViewController::hideSecView()
{
    refreshDisplay();
    m_frame->hideSecView();
}

void EventMoveMenuViewController::hideSecView_now()
{
    m_frame->parkSecView();
}

void EventMoveMenuViewController::doChangeWeekDay(SkinButton *sender)
{
    if (!beginMove(sender, QStringLiteral("animation_week_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
    secView()->fadeButtonsOut(sender);
    m_appdel.showWaitView(nullptr);
    const int weekday = sender ? sender->tag() : 0;
    afterPaint([this, target, weekday]() mutable {
        m_mover.moveWeekday(target, weekday);
        scheduleClose();
        commitEvent(target);
    });
}

// --- The date page ----------------------------------------------------------------------

void EventMoveMenuViewController::doChangeDate()
{
    if (m_moving || m_closing || !flgSecViewActive())
        return;
    UtilAnime::animationFukuramu2Btn(secView()->btnCngDate(), QStringLiteral("animation_ChangeDaye_button"));
    showTrdView();
}

void EventMoveMenuViewController::showTrdView()
{
    m_frame->showTrdView(m_mover.targetEvent().startDate(),
                         EventManager::sharedManager()->selectedEvent().isAllDay());
}

void EventMoveMenuViewController::hideTrdView()
{
    m_frame->hideTrdView();
}

void EventMoveMenuViewController::doCloseChangeDate()
{
    if (m_moving || m_closing || !flgTrdViewActive())
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
    const QDateTime picked = trdView()->picker()->date();
    if (PostponeRules::isSameDate(picked, target.startDate(), target.isAllDay())) {
        // Back to the weekday page; a copy made for the move is dropped unsaved.
        hideTrdView();
        commitEvent(target);
        return;
    }
    m_moving = true;
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_MOVE);
    m_appdel.showWaitView(nullptr);
    tapCancel();
    afterPaint([this, target, picked]() mutable {
        m_mover.moveToDate(target, picked);
        commitEvent(target);
    });
}

// --- Swipes and keys --------------------------------------------------------------------

void EventMoveMenuViewController::handleDerurDownGesture()
{
    if (m_moving || m_closing || flgTrdViewActive())
        return;
    tapCancel();
}

void EventMoveMenuViewController::handleDerurLeftGesture()
{
    if (m_moving || m_closing || flgSecViewActive())
        return;
    showSecView();
}

void EventMoveMenuViewController::handleDerurRightGesture()
{
    if (m_moving || m_closing)
        return;
    if (!flgSecViewActive()) {
        if (m_settings.swipeRightShares && m_handOver)
            m_handOver->shareEvent();
    } else if (!flgTrdViewActive()) {
        hideSecView();
    }
}

void EventMoveMenuViewController::handleDerurUpGesture()
{
    if (m_moving || m_closing || flgTrdViewActive())
        return;
    if (m_settings.swipeUpTweets && m_handOver)
        m_handOver->tweetEvent();
}

void EventMoveMenuViewController::tapVintrel()
{
    if (m_handOver)
        m_handOver->tapVintrel(nullptr);
}

// --- Closing ----------------------------------------------------------------------------

void EventMoveMenuViewController::tapCancel()
{
    QWidget *menuView = view();
    if (m_closing)
        return;
    if (!menuView->parentWidget()) {
        m_appdel.setIsShownEventMoveView(false);
        m_appdel.autoWaitView();
        return;
    }
    m_closing = true;
    if (flgTrdViewActive())
        hideTrdView();
    if (flgSecViewActive())
        hideSecView();
    // A menu out of sight (its list's tab was left) goes at once.
    if (!menuView->isVisible()) {
        finishClosing();
        return;
    }
    QPointer<EventMoveMenuViewController> self(this);
    m_frame->dropOut(m_appdel.currentSize(), [self] {
        if (self)
            self->finishClosing();
    });
}

void EventMoveMenuViewController::finishClosing()
{
    if (m_frame)
        m_frame->detach();
    m_closing = false;
    m_moving = false;
    m_appdel.setIsShownEventMoveView(false);
    m_appdel.autoWaitView();
    qCInfo(lcPostpone) << "postpone menu closed";
}
