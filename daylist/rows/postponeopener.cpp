/*
 * Brings the shared postpone menu up over a day list. tapAction prepares the menu for the event,
 * moves its view onto the list's screen, places it transparent far below its resting centre,
 * shrunk on phones, and animates a rise and fade in followed by an overshoot and settle, while the
 * backdrop darkens during the settle step. Two file-scope values, set at the start of setup and
 * cleared by the animation's end, make isOpening true across the application. Every tap begins an
 * input block, ended once as the rise starts and again after a delay. The destructor takes the
 * menu view off the screen if it is still there.
 */
#include "daylist/rows/postponeopener.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/editingscreens.h"
#include "daylist/host/eventmovemenu.h"
#include "daylist/list/plovikviewcontroller.h" // today's list, as a view
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcPostponeOpener, "plovik.postpone", QtInfoMsg)

// The opening under way: one at a time in the application. Held by its run,
// so a run that is gone with its view never leaves the menu shut.
QPointer<QVariantAnimation> s_opening;
// Covers the setup before the animation object exists.
bool s_starting = false;

QPoint topLeftForCentre(const QWidget *view, qreal cx, qreal cy)
{
    // A 400 by 600 view centred at (200, 300) gets top-left (0, 0).
    return QPoint(int(std::lround(cx - view->width() / 2.0)), int(std::lround(cy - view->height() / 2.0)));
}

void endInputBlock()
{
    InputBlocker::instance().end();
}

} // namespace

PostponeOpener::~PostponeOpener()
{
    EventMoveMenu *menu = m_editing.eventMoveMenuViewController();
    QWidget *view = menu ? menu->view() : nullptr;
    // Only a view still on this screen is hidden and unparented, so it is not destroyed with the
    // screen, and the shown flag is reset.
    if (view && view->parentWidget() == &m_screen) {
        view->hide();
        view->setParent(nullptr);
        m_editing.setIsShownEventMoveView(false);
    }
}

bool PostponeOpener::isOpening()
{
    return s_starting || ViewAnimation::isRunning(s_opening);
}

void PostponeOpener::tapAction(const CalendarEvent &event, SkinButton *sender)
{
    if (sender)
        UtilAnime::animationFukuramu2x2Btn(sender, QStringLiteral("ACTIONBTN"));
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    // Begun on every tap, including those that return early below; the deadline bounds it.
    InputBlocker::instance().begin(kInputDeadlineMs);
    // A second request while the menu opens: the first one's end of the
    // block lets touches back.
    if (isOpening())
        return;
    s_starting = true;

    EventMoveMenu *menu = m_editing.eventMoveMenuViewController();
    // Nothing to open: the table is reloaded and both the flag and the block are undone.
    if (event.isNull() || !menu) {
        m_table.reloadData();
        s_starting = false;
        endInputBlock();
        return;
    }

    EventManager::sharedManager()->setSelectedEvent(event);
    m_editing.setIsShownEventMoveView(true);
    menu->setTargetEvent(event);
    menu->setFlgCopyCheck(false);
    menu->refreshDisplay();
    menu->refleshCopyCheck();

    QWidget *view = menu->view();
    if (view->parentWidget() != &m_screen)
        view->setParent(&m_screen);
    ViewLayer *layer = ViewLayer::of(view);
    // Leftover animations are dropped and the menu starts fully transparent.
    layer->removeAllAnimations();
    layer->setOpacity(0);

    // Flat mode lifts the resting place by 15.
    const qreal y0 = StyleManager::sharedManager().isFlatMode() ? -kFlatSkinLift : 0;
    const QSize size = m_screens.currentSize();
    const QWidget *front = m_screens.frontCurrentView();
    const QWidget *today = m_screens.viewControllerToday();
    const int frontHeight = front ? front->height() : m_screen.height();
    const int todayHeight = today ? today->height() : frontHeight;
    if (view->size() != size)
        view->setGeometry(0, 0, size.width(), size.height());
    // View height 600, today's view 700 high and the front one 600 give cy = 300 - 100 = 200.
    const qreal cy = view->height() * 0.5 + (y0 - (todayHeight - frontHeight));
    const qreal cx = size.width() * 0.5;
    const bool phone = !StyleInputs::isPad();

    // Starts at three times the resting centre height: 900 for cy 300.
    view->move(topLeftForCentre(view, cx, 3 * cy));
    QWidget *backdrop = menu->btnBack();
    if (backdrop) {
        QPalette palette = backdrop->palette();
        palette.setColor(QPalette::Window, Qt::black);
        backdrop->setPalette(palette);
        backdrop->setAutoFillBackground(true);
        ViewLayer::of(backdrop)->removeAllAnimations();
        ViewLayer::of(backdrop)->setOpacity(0);
    }
    if (phone) {
        layer->setScaleX(kStartScale);
        layer->setScaleY(kStartScale);
    }
    view->show();
    view->raise();

    ViewAnimation rise(view);
    // 250 ms to rise and fade in; phones then reach 1.02 and settle to 1 in 150 ms, tablets wait
    // 150 ms unchanged, so both take 400 ms.
    rise.step(kRiseMs / 1000.0).moveTo(topLeftForCentre(view, cx, cy)).opacity(1.0);
    if (phone)
        rise.scale(kOvershootScale, kOvershootScale).step(kSettleMs / 1000.0).scale(1.0, 1.0);
    else
        rise.step(kSettleMs / 1000.0);
    // The end callback resets the phone transform only if the view still exists, then clears
    // s_opening.
    s_opening = rise.start(QStringLiteral("openMenu"), [view = QPointer<QWidget>(view), phone] {
        if (view && phone)
            ViewLayer::of(view)->resetTransform();
        s_opening = nullptr;
        // Its buttons are where they stay from here on.
        qCInfo(lcPostponeOpener) << "postpone menu settled";
    });
    // Cleared after s_opening is set, so isOpening never drops to false in between.
    s_starting = false;
    if (backdrop) {
        // An empty 250 ms step comes first, so the backdrop darkens to its alpha only during the
        // 150 ms settle.
        ViewAnimation(backdrop)
            .step(kRiseMs / 1000.0)
            .step(kSettleMs / 1000.0)
            .opacity(EventMoveMenu::kBackdropAlpha)
            .start(QStringLiteral("openMenuBack"));
    }
    // Touches come back as the menu starts to rise, and once more later for
    // a request that came while it opened.
    endInputBlock();
    // The second end comes 500 ms later.
    performBlock(&m_screen, endInputBlock, kTouchesBackMs / 1000.0);
}
