#include "daylist/quickbar/quickbarmenus.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/delayedblock.h"
#include "daylist/add/quickaddtime.h"
#include "daylist/host/calendarpicker.h"
#include "daylist/host/listappdelegate.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/quickbar/quickbarband.h"
#include "daylist/quickbar/quickbarkeys.h"
#include "daylist/quickbar/quickmenuwidgets.h"
#include "daylist/widgets/skinimageview.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>
#include <utility>

namespace {

const QColor kBarColor(146, 146, 146);
const QColor kDimColor(0, 0, 0, 128);

bool calendarFirst()
{
    return StyleInputs::integerSetting(QuickBarKeys::USERDEF_QUICKBAR_LPRESS_CALSEL) != 0;
}

QString titleText(const QVariant &title)
{
    if (title.typeId() == QMetaType::QString)
        return title.toString();
    return QStringLiteral("%1:").arg(title.toLongLong());
}

QList<QuickMenuButton *> unwrapped(const QList<QPointer<QuickMenuButton>> &buttons)
{
    QList<QuickMenuButton *> out;
    for (const auto &button : buttons)
        out.append(button.data());
    return out;
}

// Moves a widget so that its centre lies at x (its own size kept).
void setCentreX(QWidget *widget, qreal x)
{
    widget->move(int(std::lround(x - widget->width() / 2.0)), widget->y());
}

} // namespace

QuickBarMenus::QuickBarMenus(PlovikViewController &list, ListGestureHost &host, QObject *parent)
    : QObject(parent), m_list(list), m_host(host)
{
}

QuickBarMenus::~QuickBarMenus()
{
    // The menus are children of the list's view, which may outlive this.
    delete m_sideOpenMenu2.data();
    delete m_sideOpenMenu.data();
}

QList<QuickMenuButton *> QuickBarMenus::sideMeni1Tbns() const
{
    return unwrapped(m_sideMeni1Tbns);
}

QList<QuickMenuButton *> QuickBarMenus::sideMeni2Tbns() const
{
    return unwrapped(m_sideMeni2Tbns);
}

QString QuickBarMenus::sideButtonName(int slot)
{
    return QStringLiteral("sideButton%1").arg(kSideButtonTagBase + slot);
}

QList<int> QuickBarMenus::minuteChoices()
{
    if (StyleInputs::integerSetting(QuickBarKeys::USERDEF_QUICKBAR_MIN_TYPE) == 0)
        return {15, 30, 45};
    return {10, 20, 30, 40, 50};
}

// --- The band menu -------------------------------------------------------------------

void QuickBarMenus::qb_tap(int slot, const QVariantList &titles)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_SIDEMENU);
    removeMenuNow();
    m_choiceMade = false;
    const int count = int(titles.size());
    const int w = count == 1 ? 100 : 50;

    auto *overlay = new QuickMenuPanel(kDimColor, 0, &m_list);
    overlay->setGeometry(m_list.rect());
    m_sideOpenMenu = overlay;
    auto *dismiss = new QuickMenuDismissArea(overlay);
    dismiss->setGeometry(overlay->rect());
    connect(dismiss, &QAbstractButton::clicked, this, [this] { hideSideOpenMenu(); });

    const QWidget *side = m_list.findChild<QWidget *>(sideButtonName(slot), Qt::FindDirectChildrenOnly);
    const int sideCentreY = side ? side->y() + side->height() / 2 : m_list.height() / 2;
    const int barWidth = (w + kGap) * count + kGap;
    auto *bar = new QuickMenuPanel(kBarColor, QuickMenuButton::kCornerRadius, overlay);
    bar->setTag(kBandBarTag);
    // It ends at the table's right edge, centred on the side button's centre line.
    bar->setGeometry(m_list.myTableView()->width() - barWidth, sideCentreY - kBarHeight / 2, barWidth, kBarHeight);
    m_bandBar = bar;
    m_sideMeni1Tbns.clear();

    const bool hours = QuickBarBand::isBandSlot(slot);
    const bool longPressForCalendar = calendarFirst();
    for (int j = 0; j < count; ++j) {
        auto *button = new QuickMenuButton(titleText(titles.at(j)), slot * 100 + j + 1, bar);
        const int centreX = int(std::lround(kGap + (w + kGap) * (j + 0.5)));
        button->setGeometry(centreX - w / 2, kBarHeight / 2 - kButtonHeight / 2, w, kButtonHeight);
        connect(button, &QAbstractButton::clicked, this, [this, button] { tapQbHourBtn(button); });
        if (hours || longPressForCalendar) {
            // Every report of the press asks again.
            GestureRouter::instance().setLongPressHandler(
                button, LongPressOptions{kMenuLongPressMs, GestureRouter::kDragSlop},
                [this, button, longPressForCalendar](const GestureEvent &) {
                    if (longPressForCalendar)
                        qb_btn_hour_long(button, true);
                    else
                        qb_open_min_menu(button);
                });
        }
        if (hours) {
            button->installEventFilter(this);
            auto *marker = new SkinImageView(button);
            SkinImage image;
            image.name = QStringLiteral("sankaku10.png");
            image.image = ImageStore::sharedInstance().imageNamed(image.name);
            marker->setImage(image);
            marker->setGeometry(w / 2 - 2, 5, 5, 5);
        }
        m_sideMeni1Tbns.append(button);
        popIn(button);
    }

    overlay->show();
    overlay->raise();
    ViewLayer::of(bar)->setAnchorPoint({1.0, 0.5});
    UtilAnime::pop(bar, {ViewLayer::kScaleX, {0.1, 1.05, 1.0}, 0.25}, QStringLiteral("animation_scale_basemenu"));
    UtilAnime::pop(overlay, {ViewLayer::kOpacity, {0.1, 0.5, 1.0}, 0.4}, QStringLiteral("animation_opacity_base"));
}

void QuickBarMenus::popIn(QWidget *button)
{
    UtilAnime::pop(button, {ViewLayer::kScale, {0.1, 1.05, 1.0}, 0.5}, QStringLiteral("animation_scale_actionbtn"));
}

void QuickBarMenus::tapQbHourBtn(QuickMenuButton *button)
{
    if (!button || std::exchange(m_choiceMade, true))
        return;
    highlight(m_sideMeni1Tbns, button);
    hideSideOpenMenu2Speed(0.17);
    const int slot = button->tag() / 100;
    const int index = button->tag() % 100;
    UtilAnime::animationFukuramuBtn(button, QStringLiteral("animation_scale_quickadd_button"));
    performBlock(this, [this, slot, index] { actionSideOpenMenu(slot, index); }, kChoiceDelay);
}

std::optional<QuickAddTime> QuickBarMenus::quickAddTimeFor(int slot, int index)
{
    if (slot == 1)
        return QuickAddTime::allDay();
    if (slot == 2) {
        if (index < 1 || index > 4)
            return std::nullopt;
        return QuickAddTime::minutes(DateUtil().minUnitValFromDate(Clock::now()) + 30 * (index - 1));
    }
    if (QuickBarBand::isBandSlot(slot))
        return QuickAddTime::minutes(QuickBarBand::hourAt(slot, index) * 60);
    return std::nullopt;
}

void QuickBarMenus::actionSideOpenMenu(int slot, int index)
{
    const std::optional<QuickAddTime> time = quickAddTimeFor(slot, index);
    if (time)
        addToList(*time);
    hideSideOpenMenu();
}

void QuickBarMenus::addToList(const QuickAddTime &time)
{
    if (ListGestureHandler *adds = m_list.gestureHandler())
        adds->doBtnAdd(time);
}

// --- The minute bar ------------------------------------------------------------------

void QuickBarMenus::qb_open_min_menu(QuickMenuButton *hourButton)
{
    if (!hourButton || !m_sideOpenMenu)
        return;
    const int slot = hourButton->tag() / 100;
    const int index = hourButton->tag() % 100;
    // Only the band menus' hour buttons open the minute bar.
    const qint64 hour = QuickBarBand::hourAt(slot, index);
    if (m_sideOpenMenu2) {
        if (hour == m_parentHour)
            return;
        removeMinuteBarNow();
    }

    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_SIDEMENU);
    m_parentHour = hour;
    UtilAnime::animationHaneruBtn(hourButton, QStringLiteral("animationUpBoundBtn"));
    highlight(m_sideMeni1Tbns, hourButton);

    const int p = hourButton->mapTo(&m_list, hourButton->rect().center()).y();
    const QList<int> minutes = minuteChoices();
    const int k = int(minutes.size());
    auto *bar = new QuickMenuPanel(kBarColor, QuickMenuButton::kCornerRadius, &m_list);
    bar->setTag(kMinuteBarTag);
    // From p - 90 to p - 30: above the hour, clear of its finger.
    bar->setGeometry(20, p - 90, (kMinuteButtonWidth + kGap) * k + kGap, kBarHeight);
    m_sideOpenMenu2 = bar;
    m_sideMeni2Tbns.clear();
    const bool longPressForCalendar = calendarFirst();
    for (int j = 0; j < k; ++j) {
        const int minute = minutes.at(j);
        auto *button = new QuickMenuButton(QStringLiteral(":%1").arg(minute), minute, bar);
        const int centreX = 30 + (kMinuteButtonWidth + kGap) * j + (k == 5 ? 3 : 0);
        button->setGeometry(centreX - kMinuteButtonWidth / 2, kBarHeight / 2 - kButtonHeight / 2, kMinuteButtonWidth,
                            kButtonHeight);
        connect(button, &QAbstractButton::clicked, this, [this, button] { tapQbMinBtn(button); });
        if (longPressForCalendar) {
            GestureRouter::instance().setLongPressHandler(
                button, LongPressOptions{kMenuLongPressMs, GestureRouter::kDragSlop},
                [this, button](const GestureEvent &) { qb_btn_hour_long(button, false); });
        }
        m_sideMeni2Tbns.append(button);
        popIn(button);
    }
    bar->show();
    bar->raise();
    ViewLayer::of(bar)->setAnchorPoint({0.5, 1.0});

    const int viewWidth = m_list.width();
    if (k == 5) {
        // Its right edge 22 points from the view's.
        setCentreX(bar, viewWidth - (bar->x() + bar->width() / 2.0) - 2);
    } else {
        // Over the hour's place in the band, the first and last hours drawn inwards.
        const int d = index == 1 ? 40 : index == 5 ? -40 : 0;
        setCentreX(bar, viewWidth - 55 * (5 - index) - 50 + d);
    }

    ViewLayer *layer = ViewLayer::of(bar);
    layer->setScaleX(0.3);
    layer->setScaleY(0.01);
    ViewAnimation(bar).step(0.2).scale(1.1, 1.1).step(0.1).scale(1.0, 1.0).start(QStringLiteral("appear"));
}

bool QuickBarMenus::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = dynamic_cast<QuickMenuButton *>(watched);
    if (!button)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_panButton = button;
        m_panStart = mouse->globalPosition();
        m_panClaimed = false;
    } else if (event->type() == QEvent::MouseMove && m_panButton == button) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            handlePan(button, mouse->globalPosition() - m_panStart);
    } else if (event->type() == QEvent::MouseButtonRelease && m_panButton == button && !m_panClaimed) {
        m_panButton = nullptr;
    }
    return false;
}

void QuickBarMenus::handlePan(QuickMenuButton *button, const QPointF &translation)
{
    if (std::abs(translation.y()) <= kPanDistance)
        return;
    if (!m_panClaimed) {
        // The drag takes the press: the button hears of a release far
        // outside it, so letting go on it later adds nothing.
        m_panClaimed = true;
        const QPointF far(-1.0e6, -1.0e6);
        QMouseEvent release(QEvent::MouseButtonRelease, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    }
    qb_open_min_menu(button);
}

void QuickBarMenus::tapQbMinBtn(QuickMenuButton *button)
{
    if (!button || std::exchange(m_choiceMade, true))
        return;
    highlight(m_sideMeni2Tbns, button);
    UtilAnime::animationFukuramuBtn(button, QStringLiteral("animation_scale_quickadd_button"));
    const qint64 minutes = m_parentHour * 60 + button->tag();
    performBlock(this, [this, minutes] { addToList(QuickAddTime::minutes(minutes)); }, kChoiceDelay);
    performBlock(this, [this] { hideSideOpenMenu(); }, kMinuteCloseDelay);
}

// --- The calendar first --------------------------------------------------------------

void QuickBarMenus::qb_btn_hour_long(QuickMenuButton *button, bool isHour)
{
    if (!button)
        return;
    UtilAnime::animationFukuramuBtn(button, QStringLiteral("animation_scale_quickadd_button"));
    if (m_picker)
        return;
    ListAppDelegate &appdel = m_list.appdel();
    NavigationStack *navigation = appdel.myNavigationController();
    CalendarPicker *picker = navigation ? appdel.makeCalendarPicker() : nullptr;
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    QWidget *view = picker->view();
    m_picker = view;
    picker->setCompletionBlock([this, guard = QPointer<QuickBarMenus>(this), navigation = QPointer<NavigationStack>(navigation),
                                view = QPointer<QWidget>(view), button = QPointer<QuickMenuButton>(button),
                                isHour](const std::optional<QString> &calendarIdentifier) {
        const bool presented = navigation && view && navigation->presentedScreen() == view;
        if (!guard) {
            if (presented)
                navigation->dismiss(true);
            return;
        }
        m_picker = nullptr;
        // Without its button the choice has nothing left to add.
        if (!calendarIdentifier || !button) {
            hideSideOpenMenu();
            if (presented)
                navigation->dismiss(true);
            return;
        }
        if (ListGestureHandler *adds = m_list.gestureHandler())
            adds->setNextAddDefCalID(*calendarIdentifier);
        m_host.upScreenDuration(1.0);
        if (presented)
            navigation->dismiss(false);
        // Gone: the choice goes on as if the button had been tapped.
        if (isHour)
            tapQbHourBtn(button);
        else
            tapQbMinBtn(button);
    });
    navigation->presentFullScreen(view, true);
}

// --- Highlight and closing ------------------------------------------------------------

void QuickBarMenus::highlight(const QList<QPointer<QuickMenuButton>> &buttons, QuickMenuButton *button)
{
    for (const auto &each : buttons) {
        if (!each)
            continue;
        const qreal alpha = (!button || each == button) ? 1.0 : 0.5;
        ViewAnimation(each).step(kHighlightSeconds).opacity(alpha).start(QStringLiteral("highlight"));
    }
}

void QuickBarMenus::hideSideOpenMenu2Speed(double seconds)
{
    QuickMenuPanel *bar = m_sideOpenMenu2;
    if (!bar)
        return;
    const double duration = seconds == 0 ? 0.3 : seconds;
    ViewLayer::of(bar)->removeAllAnimations();
    const QPoint to(int(std::lround((bar->x() + bar->width() / 2.0) * 1.2 - bar->width() / 2.0)), bar->y());
    QPointer<QuickMenuPanel> guard(bar);
    ViewAnimation(bar).step(duration).scale(0.5, 0.0).moveTo(to).opacity(0.0).start(QStringLiteral("hide"), [this, guard] {
        if (!guard)
            return;
        if (m_sideOpenMenu2 == guard)
            m_sideOpenMenu2 = nullptr;
        guard->deleteLater();
    });
}

void QuickBarMenus::hideSideOpenMenu()
{
    hideSideOpenMenu2Speed(0.2);
    QWidget *overlay = m_sideOpenMenu;
    if (!overlay)
        return;
    if (m_bandBar)
        UtilAnime::pop(m_bandBar, {ViewLayer::kScaleX, {1.05, 0.1}, 0.5}, QStringLiteral("animation_scale_basemenu"));
    ViewLayer::of(overlay)->removeAllAnimations();
    QPointer<QWidget> guard(overlay);
    ViewAnimation(overlay).step(0.5).opacity(0.0).start(QStringLiteral("hide"), [this, guard] {
        if (!guard)
            return;
        if (m_sideOpenMenu == guard)
            m_sideOpenMenu = nullptr;
        guard->hide();
        guard->deleteLater();
    });
}

void QuickBarMenus::removeMinuteBarNow()
{
    QuickMenuPanel *bar = m_sideOpenMenu2;
    m_sideOpenMenu2 = nullptr;
    if (bar) {
        bar->hide();
        bar->deleteLater();
    }
}

void QuickBarMenus::removeMenuNow()
{
    removeMinuteBarNow();
    QWidget *overlay = m_sideOpenMenu;
    m_sideOpenMenu = nullptr;
    if (overlay) {
        overlay->hide();
        overlay->deleteLater();
    }
}
