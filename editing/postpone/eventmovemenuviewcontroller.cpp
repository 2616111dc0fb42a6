#include "editing/postpone/eventmovemenuviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/delayedblock.h"
#include "daylist/host/listappdelegate.h"
#include "daylist/widgets/skinbutton.h"
#include "daylist/widgets/skinimageview.h"
#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponehandover.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/util/util.h"

#include <QKeyEvent>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPostpone, "plovik.postpone", QtInfoMsg)

constexpr QSize kFallbackSize{375, 667};
// The panel sits a little above the middle; the date page's panel lower.
constexpr int kPanelLift = 24;
constexpr int kPanelMinimumTop = 8;
constexpr int kDatePanelDrop = 40;
const QColor kCaptionOff = QColor::fromRgbF(0.667, 0.667, 0.667);

QPoint topLeftForCentre(const QWidget *view, qreal cx, qreal cy)
{
    return QPoint(int(std::lround(cx - view->width() / 2.0)), int(std::lround(cy - view->height() / 2.0)));
}

} // namespace

EventMoveMenuViewController::EventMoveMenuViewController(ListAppDelegate &appdel) : m_appdel(appdel)
{
    build();
}

EventMoveMenuViewController::~EventMoveMenuViewController()
{
    delete m_btnBack.data();
    delete m_view.data();
}

QWidget *EventMoveMenuViewController::view()
{
    if (!m_view)
        build();
    return m_view;
}

QWidget *EventMoveMenuViewController::btnBack()
{
    view();
    return backdrop();
}

SkinButton *EventMoveMenuViewController::backdrop()
{
    if (!m_btnBack) {
        m_btnBack = new SkinButton(m_view);
        // The opener colours the backdrop's Window, as of any plain view.
        m_btnBack->setBackgroundRole(QPalette::Window);
        m_btnBack->hide();
        // A tap beside the panel closes the menu, unless a move closes it already.
        connect(m_btnBack, &QAbstractButton::clicked, this, [this] {
            if (!m_moving)
                tapCancel();
        });
        placeBackdrop();
    }
    return m_btnBack;
}

void EventMoveMenuViewController::placeBackdrop()
{
    SkinButton *back = m_btnBack;
    if (!back || !m_view)
        return;
    QWidget *host = m_view->parentWidget();
    if (!host) {
        back->hide();
        back->setParent(m_view);
        return;
    }
    if (back->parentWidget() != host)
        back->setParent(host);
    back->setGeometry(
        host->rect().adjusted(-kBackdropSideMargin, -kBackdropTopMargin, kBackdropSideMargin, kBackdropTopMargin));
    back->show();
    back->stackUnder(m_view);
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
    m_flgSecViewActive = false;
    m_flgTrdViewActive = false;
    m_moving = false;
    m_closing = false;

    auto *view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    m_view = view;
    backdrop();
    m_firstPage = new PostponeFirstPage(view);
    m_secView = new PostponeWeekdayPage(view);
    m_trdView = new PostponeDatePage(view);
    m_trdView->hide();

    m_firstPage->applySkin(m_fourARow);
    m_secView->applySkin();
    m_trdView->applySkin();
    if (Util().isShadowAvailable())
        ViewLayer::of(m_firstPage->paperBack())->setShadow(StyleManager::sharedManager().enk_shadowColor(), QPointF(0, -2), 3);

    connectActions();
    addGesture();
    view->installEventFilter(this);
    frameReset();
    refreshDisplay();
}

void EventMoveMenuViewController::connectActions()
{
    for (int r = 0; r < 3; ++r) {
        for (int tag = 1; tag <= 4; ++tag) {
            SkinButton *button = m_firstPage->button(PostponeRow(r), tag);
            connect(button, &QAbstractButton::clicked, this, [this, button, r] {
                switch (PostponeRow(r)) {
                case PostponeRow::Day: tapMoveDay(button); break;
                case PostponeRow::Time: tapNextHour(button); break;
                case PostponeRow::Band: tapMorning(button); break;
                }
            });
        }
    }
    connect(m_firstPage->btnCopyCheck(), &QAbstractButton::clicked, this, [this] { tapCopyCheck(); });
    connect(m_firstPage->btnCopyTitle(), &QAbstractButton::clicked, this, [this] { tapCopyCheck(); });
    connect(m_firstPage->btnMiniFow(), &QAbstractButton::clicked, this, [this] { doFowBtn(); });
    connect(m_firstPage->btnVrlLink(), &QAbstractButton::clicked, this, [this] { tapVintrel(); });
    for (int weekday = 1; weekday <= 7; ++weekday) {
        SkinButton *button = m_secView->weekdayButton(weekday);
        connect(button, &QAbstractButton::clicked, this, [this, button] { doChangeWeekDay(button); });
    }
    connect(m_secView->btnCngDate(), &QAbstractButton::clicked, this, [this] { doChangeDate(); });
    connect(m_secView->btnMiniBack(), &QAbstractButton::clicked, this, [this] { doBakBtn(); });
    connect(m_trdView->doneButton(), &QAbstractButton::clicked, this, [this] { doCloseChangeDate(); });
}

void EventMoveMenuViewController::addGesture()
{
    // A tap beside the panel, on the view itself, closes as a tap on the backdrop does.
    GestureRouter::instance().setTapHandler(m_view, [this](const GestureEvent &tap) {
        if (tap.pressed == m_view && !m_moving)
            tapCancel();
    });
    GestureRouter::instance().setFlickHandler(
        m_view,
        [this](const GestureEvent &flick) {
            if (flick.orientation == Qt::Vertical)
                flick.direction > 0 ? handleDerurDownGesture() : handleDerurUpGesture();
            else
                flick.direction < 0 ? handleDerurLeftGesture() : handleDerurRightGesture();
        },
        Qt::Horizontal | Qt::Vertical);
}

void EventMoveMenuViewController::frameReset()
{
    const QSize size = m_appdel.currentSize();
    m_view->setGeometry(QRect(QPoint(0, 0), size.isValid() && !size.isEmpty() ? size : kFallbackSize));
    layoutPages();
    hideSecView_now();
}

void EventMoveMenuViewController::layoutPages()
{
    const QRect frame = m_view->rect();
    const QSize panel = PostponeFirstPage::kSize;
    const QPoint panelAt((frame.width() - panel.width()) / 2,
                         std::max(kPanelMinimumTop, (frame.height() - panel.height()) / 2 - kPanelLift));
    m_firstPage->move(panelAt);
    m_secView->resize(frame.size());
    m_secView->placePanel(panelAt);
    if (m_flgSecViewActive)
        m_secView->move(0, 0);
    else
        m_secView->park();
    m_trdView->resize(frame.size());
    m_trdView->placePanel(panelAt + QPoint(0, kDatePanelDrop));
    if (m_flgTrdViewActive)
        m_trdView->move(0, 0);
    m_secView->raise();
    m_trdView->raise();
}

bool EventMoveMenuViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        layoutPages();
        break;
    case QEvent::ParentChange:
        placeBackdrop();
        break;
    case QEvent::Show:
        // Coming on screen: on the first page, ready for the keys.
        if (!event->spontaneous()) {
            hideSecView_now();
            placeBackdrop();
            m_view->setFocus(Qt::OtherFocusReason);
            if (m_view->parentWidget())
                qCInfo(lcPostpone) << "postpone menu shown";
        }
        break;
    case QEvent::Hide:
        if (!event->spontaneous() && m_flgTrdViewActive) {
            m_flgTrdViewActive = false;
            m_trdView->hide();
        }
        if (!event->spontaneous() && m_flgSecViewActive)
            hideSecView_now();
        break;
    case QEvent::KeyPress: {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape: handleDerurDownGesture(); return true;
        case Qt::Key_Left: handleDerurLeftGesture(); return true;
        case Qt::Key_Right: handleDerurRightGesture(); return true;
        case Qt::Key_Up: handleDerurUpGesture(); return true;
        default: break;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// --- The first page ---------------------------------------------------------------------

void EventMoveMenuViewController::refreshDisplay()
{
    view();
    const CalendarEvent event = EventManager::sharedManager()->selectedEvent();
    PostponeSettings settings = PostponeSettings::read();
    settings.rows = m_fourARow ? 4 : 3;
    m_settings = settings;
    restoreMoveButtons();
    m_firstPage->showState(PostponeRules::firstPage(settings, PostponeEventFacts::of(event)), m_fourARow);
    if (event.isNull()) {
        m_firstPage->setEventTexts({}, {}, {});
    } else {
        m_firstPage->setEventTexts(event.title(), CommonDateFormTools::formatStringFromDateFull(event.startDate()),
                                   EventUtil().getShortDate(event));
    }
    m_secView->setTitle(event.isNull() ? QString() : event.title());
}

void EventMoveMenuViewController::restoreMoveButtons()
{
    for (SkinButton *button : m_firstPage->moveButtons()) {
        ViewLayer *layer = ViewLayer::of(button);
        layer->removeAllAnimations();
        layer->setOpacity(1);
    }
}

void EventMoveMenuViewController::refleshCopyCheck()
{
    view();
    const bool on = m_flgCopyCheck;
    m_firstPage->showCopyMode(on);
    performBlock(
        this,
        [this, on] {
            if (on == m_flgCopyCheck && m_firstPage)
                m_firstPage->setCopyCaptionColor(on ? StyleManager::sharedManager().enk_fontColor() : kCaptionOff);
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

void EventMoveMenuViewController::otherBtnFadeout(SkinButton *sender)
{
    for (SkinButton *button : m_firstPage->moveButtons()) {
        if (button == sender)
            continue;
        button->setEnabled(false);
        ViewAnimation(button).step(kFadeSeconds).opacity(0).start(QStringLiteral("fadeOut"));
    }
}

// --- Moves ------------------------------------------------------------------------------

bool EventMoveMenuViewController::beginMove(SkinButton *sender, const QString &popKey)
{
    if (m_moving || m_closing || !m_view || !m_view->parentWidget())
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
    otherBtnFadeout(sender);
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
    otherBtnFadeout(sender);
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
    otherBtnFadeout(sender);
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
    m_flgSecViewActive = true;
    m_secView->show();
    m_secView->raise();
    m_trdView->raise();
    m_secView->fadeButtonsIn();
    if (!isMovableSelection())
        m_secView->fadeButtonsOut(nullptr);
    m_secView->slideIn();
}

void EventMoveMenuViewController::hideSecView()
{
    refreshDisplay();
    m_flgSecViewActive = false;
    m_secView->slideOut();
}

void EventMoveMenuViewController::hideSecView_now()
{
    m_flgSecViewActive = false;
    m_secView->park();
}

void EventMoveMenuViewController::doChangeWeekDay(SkinButton *sender)
{
    if (!beginMove(sender, QStringLiteral("animation_week_button")))
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
    m_secView->fadeButtonsOut(sender);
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
    if (m_moving || m_closing || !m_flgSecViewActive)
        return;
    UtilAnime::animationFukuramu2Btn(m_secView->btnCngDate(), QStringLiteral("animation_ChangeDaye_button"));
    showTrdView();
}

void EventMoveMenuViewController::showTrdView()
{
    m_flgTrdViewActive = true;
    m_trdView->resize(m_view->size());
    m_trdView->applySkin();
    DatePicker *picker = m_trdView->picker();
    const CalendarEvent selected = EventManager::sharedManager()->selectedEvent();
    picker->setDatePickerMode(selected.isAllDay() ? DatePicker::Mode::Date : DatePicker::Mode::DateAndTime);
    picker->setMinuteInterval(DatePicker::configuredMinuteInterval());
    picker->setDate(m_mover.targetEvent().startDate());
    m_trdView->rise();
}

void EventMoveMenuViewController::hideTrdView()
{
    m_flgTrdViewActive = false;
    m_trdView->sink();
}

void EventMoveMenuViewController::doCloseChangeDate()
{
    if (m_moving || m_closing || !m_flgTrdViewActive)
        return;
    CalendarEvent target = m_mover.getTargetWithCopyMode(m_flgCopyCheck);
    const QDateTime picked = m_trdView->picker()->date();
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
    if (m_moving || m_closing || m_flgTrdViewActive)
        return;
    tapCancel();
}

void EventMoveMenuViewController::handleDerurLeftGesture()
{
    if (m_moving || m_closing || m_flgSecViewActive)
        return;
    showSecView();
}

void EventMoveMenuViewController::handleDerurRightGesture()
{
    if (m_moving || m_closing)
        return;
    if (!m_flgSecViewActive) {
        if (m_settings.swipeRightShares && m_handOver)
            m_handOver->shareEvent();
    } else if (!m_flgTrdViewActive) {
        hideSecView();
    }
}

void EventMoveMenuViewController::handleDerurUpGesture()
{
    if (m_moving || m_closing || m_flgTrdViewActive)
        return;
    if (m_settings.swipeUpTweets && m_handOver)
        m_handOver->tweetEvent();
}

void EventMoveMenuViewController::tapVintrel()
{
    if (m_handOver)
        m_handOver->tapVintrel();
}

// --- Closing ----------------------------------------------------------------------------

void EventMoveMenuViewController::tapCancel()
{
    view();
    if (m_closing)
        return;
    if (!m_view->parentWidget()) {
        m_appdel.setIsShownEventMoveView(false);
        m_appdel.autoWaitView();
        return;
    }
    m_closing = true;
    if (m_flgTrdViewActive)
        hideTrdView();
    if (m_flgSecViewActive)
        hideSecView();
    // A menu out of sight (its list's tab was left) goes at once.
    if (!m_view->isVisible()) {
        finishClosing();
        return;
    }
    // The opening ends where it was going.
    ViewLayer::of(m_view)->removeAllAnimations();
    ViewLayer::of(backdrop())->removeAllAnimations();
    QPointer<EventMoveMenuViewController> self(this);
    ViewAnimation(backdrop()).step(kBackdropOutSeconds).opacity(0).start(QStringLiteral("closeBack"), [self] {
        if (!self || !self->m_view)
            return;
        QWidget *view = self->m_view;
        const QSize size = self->m_appdel.currentSize();
        ViewAnimation(view)
            .step(kDropSeconds)
            .moveTo(topLeftForCentre(view, size.width() * 0.5, size.height() * 1.5))
            .scale(kDropScale, kDropScale)
            .start(QStringLiteral("closeMenu"), [self] {
                if (self)
                    self->finishClosing();
            });
    });
}

void EventMoveMenuViewController::finishClosing()
{
    if (m_view) {
        ViewLayer::of(m_view)->resetTransform();
        m_view->hide();
        m_view->setParent(nullptr);
    }
    m_closing = false;
    m_moving = false;
    m_appdel.setIsShownEventMoveView(false);
    m_appdel.autoWaitView();
    qCInfo(lcPostpone) << "postpone menu closed";
}
