#include "daylist/quickbar/quickbarmenus.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/delayedblock.h"
#include "daylist/add/quickaddtime.h"
#include "daylist/host/quickbarkeys.h"
#include "daylist/list/listadd.h"
#include "daylist/quickbar/quickbarband.h"
#include "daylist/quickbar/quickhourdrag.h"
#include "daylist/quickbar/quickmenuwidgets.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/util/escapekey.h"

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

QuickBarMenus::QuickBarMenus(QWidget &screen, SectionedList &table, ListAdd &adds, EditingScreens &editing,
                             NavigationStack &navigation, ListGestureHost &host, QObject *parent)
    : QObject(parent), m_screen(screen), m_table(table), m_adds(adds),
      m_hourDrag(new QuickHourDrag(
          kPanDistance, [this](QuickMenuButton *hourButton) { qb_open_min_menu(hourButton); }, this)),
      m_calendarFirst([this] { hideSideOpenMenu(); },
                      [this](QuickMenuButton *button, bool isHour) {
                          if (isHour)
                              tapQbHourBtn(button);
                          else
                              tapQbMinBtn(button);
                      },
                      adds, editing, navigation, host)
{
}

QuickBarMenus::~QuickBarMenus() = default;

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
    m_open.removeAllNow();
    m_choiceMade = false;
    const int count = int(titles.size());
    const int w = count == 1 ? 100 : 50;

    auto *overlay = new QuickMenuPanel(kDimColor, 0, &m_screen);
    overlay->setGeometry(m_screen.rect());
    auto *dismiss = new QuickMenuDismissArea(overlay);
    dismiss->setGeometry(overlay->rect());
    connect(dismiss, &QAbstractButton::clicked, this, [this] { hideSideOpenMenu(); });

    const QWidget *side = m_screen.findChild<QWidget *>(sideButtonName(slot), Qt::FindDirectChildrenOnly);
    const int sideCentreY = side ? side->y() + side->height() / 2 : m_screen.height() / 2;
    const int barWidth = (w + kGap) * count + kGap;
    auto *bar = new QuickMenuPanel(kBarColor, QuickMenuButton::kCornerRadius, overlay);
    bar->setTag(kBandBarTag);
    // It ends at the table's right edge, centred on the side button's centre line.
    bar->setGeometry(m_table.width() - barWidth, sideCentreY - kBarHeight / 2, barWidth, kBarHeight);
    m_open.setBandMenu(overlay, bar);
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
            m_hourDrag->watch(button);
            auto *marker = new ImageView(button);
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
    // Esc closes it as a tap beside the bar does.
    EscapeKey::closes(overlay, [this] { hideSideOpenMenu(); });
    m_open.takeKeys();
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
    m_adds.doBtnAdd(time);
}

// --- The minute bar ------------------------------------------------------------------

void QuickBarMenus::qb_open_min_menu(QuickMenuButton *hourButton)
{
    if (!hourButton || !m_open.bandMenu())
        return;
    const int slot = hourButton->tag() / 100;
    const int index = hourButton->tag() % 100;
    // Only the band menus' hour buttons open the minute bar.
    const qint64 hour = QuickBarBand::hourAt(slot, index);
    if (m_open.minuteBar()) {
        if (hour == m_parentHour)
            return;
        m_open.removeMinuteBarNow();
    }

    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_SIDEMENU);
    m_parentHour = hour;
    UtilAnime::animationHaneruBtn(hourButton, QStringLiteral("animationUpBoundBtn"));
    highlight(m_sideMeni1Tbns, hourButton);

    const int p = hourButton->mapTo(&m_screen, hourButton->rect().center()).y();
    const QList<int> minutes = minuteChoices();
    const int k = int(minutes.size());
    auto *bar = new QuickMenuPanel(kBarColor, QuickMenuButton::kCornerRadius, &m_screen);
    bar->setTag(kMinuteBarTag);
    // From p - 90 to p - 30: above the hour, clear of its finger.
    bar->setGeometry(20, p - 90, (kMinuteButtonWidth + kGap) * k + kGap, kBarHeight);
    m_open.setMinuteBar(bar);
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

    const int viewWidth = m_screen.width();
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
    m_calendarFirst.pressHeld(button, isHour);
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
    m_open.hideMinuteBar(seconds);
}

void QuickBarMenus::hideSideOpenMenu()
{
    m_open.hideAll();
}
