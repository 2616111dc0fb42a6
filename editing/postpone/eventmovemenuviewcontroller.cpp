#include "editing/postpone/eventmovemenuviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/delayedblock.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/listoverlays.h"
#include "toolkit/controls/skinbutton.h"
#include "editing/handover/eventhandover.h"
#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponehandover.h"
#include "editing/postpone/postponemenuframe.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/style/stylemanager.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPostpone, "plovik.postpone", QtInfoMsg)

const QColor kCaptionOff = QColor::fromRgbF(0.667, 0.667, 0.667);

} // namespace

EventMoveMenuViewController::EventMoveMenuViewController(const Parts &parts)
    : m_parts(parts), m_handOver(std::make_shared<EventHandOver>(*this, parts.screens, parts.overlays)),
      m_controls(*this), m_moves(*this, parts.overlays, m_mover, m_settings)
{
}

EventMoveMenuViewController::~EventMoveMenuViewController() = default;

QWidget *EventMoveMenuViewController::view()
{
    if (!m_frame || !m_frame->view())
        build();
    return m_frame->view();
}

bool EventMoveMenuViewController::isShown() const
{
    return m_frame && m_frame->view() && m_frame->view()->parentWidget();
}

QWidget *EventMoveMenuViewController::btnBack()
{
    view();
    return m_frame->backdrop();
}

bool EventMoveMenuViewController::flgSecViewActive() const
{
    return m_frame && m_frame->secViewShown();
}

bool EventMoveMenuViewController::flgTrdViewActive() const
{
    return m_frame && m_frame->trdViewShown();
}

bool EventMoveMenuViewController::isOpen() const
{
    return !m_closing && isShown();
}

PostponeFirstPage *EventMoveMenuViewController::firstPage() const
{
    return m_frame ? m_frame->firstPage() : nullptr;
}

PostponeWeekdayPage *EventMoveMenuViewController::secView() const
{
    return m_frame ? m_frame->secView() : nullptr;
}

PostponeDatePage *EventMoveMenuViewController::trdView() const
{
    return m_frame ? m_frame->trdView() : nullptr;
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
    m_moves.reset();
    m_closing = false;
    m_frame.reset();
    m_frame = std::make_unique<PostponeMenuFrame>(
        m_parts.screens.currentSize(), m_fourARow,
        PostponeMenuFrame::Hooks{[this] {
                                     // On screen: the first page, ready for the keys.
                                     hideSecView_now();
                                     qCInfo(lcPostpone) << "postpone menu shown";
                                 },
                                 [this] { viewHidden(); }, [this](int key) { return m_controls.keyPressed(key); }});
    m_controls.connectFrame(*m_frame);
    hideSecView_now();
    refreshDisplay();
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
    if (isMoving())
        return;
    m_flgCopyCheck = !m_flgCopyCheck;
    refleshCopyCheck();
}

// --- Moves ------------------------------------------------------------------------------

void EventMoveMenuViewController::tapMoveDay(SkinButton *sender)
{
    m_moves.moveDay(sender);
}

void EventMoveMenuViewController::tapNextHour(SkinButton *sender)
{
    m_moves.moveTime(sender);
}

void EventMoveMenuViewController::tapMorning(SkinButton *sender)
{
    m_moves.moveBand(sender);
}

void EventMoveMenuViewController::doChangeWeekDay(SkinButton *sender)
{
    m_moves.moveWeekday(sender);
}

// --- The weekday page -------------------------------------------------------------------

bool EventMoveMenuViewController::isMovableSelection() const
{
    return PostponeRules::isMovable(EventManager::sharedManager()->selectedEvent().calendar());
}

void EventMoveMenuViewController::showSecView()
{
    if (isMoving() || m_closing || !m_frame)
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
    if (m_frame)
        m_frame->parkSecView();
}

// --- The date page ----------------------------------------------------------------------

void EventMoveMenuViewController::doChangeDate()
{
    if (isMoving() || m_closing || !flgSecViewActive())
        return;
    UtilAnime::animationFukuramu2Btn(secView()->btnCngDate(), QStringLiteral("animation_ChangeDaye_button"));
    showTrdView();
}

void EventMoveMenuViewController::showTrdView()
{
    if (!m_frame)
        return;
    m_frame->showTrdView(m_mover.targetEvent().startDate(),
                         EventManager::sharedManager()->selectedEvent().isAllDay());
}

void EventMoveMenuViewController::hideTrdView()
{
    if (m_frame)
        m_frame->hideTrdView();
}

void EventMoveMenuViewController::doCloseChangeDate()
{
    if (isMoving() || m_closing || !flgTrdViewActive())
        return;
    m_moves.moveToPickedDate();
}

// --- Swipes and keys --------------------------------------------------------------------

void EventMoveMenuViewController::handleDerurDownGesture()
{
    if (isMoving() || m_closing || flgTrdViewActive())
        return;
    tapCancel();
}

void EventMoveMenuViewController::handleDerurLeftGesture()
{
    if (isMoving() || m_closing || flgSecViewActive())
        return;
    showSecView();
}

void EventMoveMenuViewController::handleDerurRightGesture()
{
    if (isMoving() || m_closing)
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
    if (isMoving() || m_closing || flgTrdViewActive())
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
    if (m_closing)
        return;
    if (!isShown()) {
        m_parts.state.setIsShownEventMoveView(false);
        m_parts.waitViews.autoWaitView();
        return;
    }
    QWidget *menuView = view();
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
    m_frame->dropOut(m_parts.screens.currentSize(), [self] {
        if (self)
            self->finishClosing();
    });
}

void EventMoveMenuViewController::finishClosing()
{
    if (m_frame)
        m_frame->detach();
    m_closing = false;
    m_moves.reset();
    m_parts.state.setIsShownEventMoveView(false);
    m_parts.waitViews.autoWaitView();
    qCInfo(lcPostpone) << "postpone menu closed";
}
