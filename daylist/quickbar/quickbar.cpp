/*
 * Creates the five side buttons of a day list, places them and routes their taps and long presses.
 * A tap builds the menu titles for its slot and hands them to QuickBarMenus, while a long press
 * pops the button and scrolls the list. Slots run from 1 to 5 and index m_buttons at slot - 1.
 * Placement uses the last table frame and base width received; install places the buttons at once
 * and tableFrameChanged places them again. The destructor removes each remaining button's handlers
 * from the shared gesture router.
 */
#include "daylist/quickbar/quickbar.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "daylist/gestures/listscrolling.h"
#include "daylist/host/listoverlays.h"
#include "daylist/quickbar/quickbarband.h"
#include "daylist/quickbar/quickbarmenus.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/style/stylemanager.h"

#include <cmath>

namespace {

// The table is indexed by slot - 1 to build each slot's image name.
const char *const kImageKeys[QuickBar::kSlots] = {"all", "now", "asa", "hiru", "night"};

} // namespace

QuickBar::QuickBar(const Parts &parts, ListGestureHost &host)
    : m_screen(parts.screen), m_content(parts.content), m_table(parts.table), m_overlays(parts.overlays),
      m_menus(new QuickBarMenus(parts.screen, parts.table, parts.adds, parts.editing, parts.navigation, host, this))
{
}

QuickBar::~QuickBar()
{
    // The buttons are held through QPointer, so any already destroyed read as null and are
    // skipped.
    for (const auto &button : std::as_const(m_buttons)) {
        if (button)
            GestureRouter::instance().removeHandlers(button);
    }
}

float QuickBar::getSideBtnCenterYatNo(const QRect &tableFrame, int slot)
{
    // s is one slot height, the table height divided by kSlotHeightsPerTable. Slot n is centred
    // 0.7 s into its own band: with s = 100 and the table top at 0, slot 3 sits at 270.
    const float s = float(tableFrame.height()) / kSlotHeightsPerTable;
    return float(tableFrame.y()) + float(slot - 1) * s + 0.7f * s;
}

QString QuickBar::sideButtonImageName(int slot, bool darkGround)
{
    // Slots outside 1 to 5 yield an empty name instead of reading past the key table.
    if (slot < 1 || slot > kSlots)
        return {};
    // Light grounds add "_g": slot 2 gives side_btn_now_g.png, and on a dark ground
    // side_btn_now.png.
    return QStringLiteral("side_btn_%1%2.png").arg(QLatin1String(kImageKeys[slot - 1]), darkGround ? QString() : QStringLiteral("_g"));
}

void QuickBar::install(QWidget *view, int base)
{
    // The buttons must stand on the quick bar's own screen, because placeButtons measures that
    // screen's width.
    Q_ASSERT(view == &m_screen);
    m_base = base;
    for (int slot = 1; slot <= kSlots; ++slot) {
        auto *button = new SkinButton(view);
        button->setObjectName(QuickBarMenus::sideButtonName(slot));
        button->setTag(QuickBarMenus::kSideButtonTagBase + slot);
        // Each handler captures its slot number by value, so it knows which button fired.
        connect(button, &QAbstractButton::clicked, this, [this, slot] { rbar_tap(slot); });
        // Every report of the press scrolls: when it is recognised, moves and ends.
        GestureRouter::instance().setLongPressHandler(button, LongPressOptions{},
                                                      [this, slot](const GestureEvent &) { rbar_long(slot); });
        button->show();
        m_buttons.append(button);
    }
    resetStyle();
    placeButtons();
}

void QuickBar::tableFrameChanged(const QRect &tableFrame, int base)
{
    // A menu placed for another shape of the screen is closed, as on a rotation.
    if (m_tableFrame.isValid() && tableFrame.size() != m_tableFrame.size() && isSideMenuOpen())
        hideSideOpenMenu();
    // With an invalid old frame, as on the first call, no menu is closed. The new frame and base
    // are then kept for placement.
    m_tableFrame = tableFrame;
    m_base = base;
    placeButtons();
}

void QuickBar::placeButtons()
{
    for (int slot = 1; slot <= int(m_buttons.size()); ++slot) {
        SkinButton *button = m_buttons.at(slot - 1);
        if (!button)
            continue;
        // Each button is m_base - 2 wide against the right edge and 2 × m_base high around its
        // slot centre. A base of 20 gives 18 by 40, and a centre of 270 spans 250 to 290.
        const int centre = int(std::lround(getSideBtnCenterYatNo(m_tableFrame, slot)));
        button->setGeometry(m_screen.width() - (m_base - 2), centre - m_base, m_base - 2, 2 * m_base);
        // Raising keeps the buttons above the screen's other children.
        button->raise();
    }
}

void QuickBar::resetStyle()
{
    // The ground colour is read once, so all buttons switch between dark and light images
    // together.
    const bool dark = StyleManager::sharedManager().isTabbarDarkColor();
    for (int slot = 1; slot <= int(m_buttons.size()); ++slot) {
        SkinButton *button = m_buttons.at(slot - 1);
        if (!button)
            continue;
        SkinImage image;
        image.name = sideButtonImageName(slot, dark);
        image.image = ImageStore::sharedInstance().imageNamed(image.name);
        button->setBackgroundImage(image);
    }
}

bool QuickBar::isSideMenuOpen() const
{
    return m_menus->isOpen();
}

void QuickBar::hideSideOpenMenu()
{
    m_menus->hideSideOpenMenu();
}

SkinButton *QuickBar::sideButton(int slot) const
{
    // This returns null for slots out of range and for buttons already destroyed.
    return slot >= 1 && slot <= int(m_buttons.size()) ? m_buttons.at(slot - 1).data() : nullptr;
}

void QuickBar::rbar_tap(int slot)
{
    UtilAnime::rbar_tapbtn_anime(sideButton(slot));
    QVariantList titles;
    // Slot 1 offers one all-day title, slot 2 four minute offsets from now, and band slots their
    // kHours hours from the band's first hour. Any other slot opens nothing.
    if (slot == 1) {
        titles << L(QStringLiteral("All-day"));
    } else if (slot == 2) {
        titles << QStringLiteral("+0") << QStringLiteral("+30") << QStringLiteral("+60") << QStringLiteral("+90");
    } else if (QuickBarBand::isBandSlot(slot)) {
        const qint64 first = QuickBarBand::firstHour(slot);
        // A band whose first hour reads 0 shows the reset toast, and its menu still opens.
        if (first == 0)
            dispResetOsusume();
        for (int i = 0; i < QuickBarBand::kHours; ++i)
            titles << QVariant(first + i);
    } else {
        return;
    }
    m_menus->qb_tap(slot, titles);
}

void QuickBar::rbar_long(int slot)
{
    if (SkinButton *button = sideButton(slot)) {
        // The button flares to five and a half times its height and settles.
        UtilAnime::pop(button, {ViewLayer::kScaleY, {5.5, 4.0, 2.0, double(1.03f)}, 0.5},
                       QStringLiteral("animation_scale_quickadd_button"));
    }
    // Slot 2 scrolls to the current time's minute value, and the band slots scroll to their first
    // hour.
    if (slot == 1)
        ListScrolling::scroollAtAllday(m_content, m_table);
    else if (slot == 2)
        ListScrolling::scroollAtMinit(m_content, m_table, DateUtil().minUnitValFromDate(Clock::now()));
    else if (QuickBarBand::isBandSlot(slot))
        ListScrolling::scroollAtHour(m_content, m_table, QuickBarBand::firstHour(slot));
}

void QuickBar::dispResetOsusume()
{
    // The toast text is chosen by interface language and shown through the list's overlays.
    const QString text = CommonLangTools::isJa()
                             ? QStringLiteral("設定値に異常があります。\nこのメッセージが頻発するようでしたら、「Settings」>「⚠️設定初期化」の実行をお勧めします。")
                             : QStringLiteral("⚠️Setting is incorrect\nPlease be「Settings」>「Setting initialization」");
    m_overlays.toastFrom2ndThreadMsg(text);
}
