// Calendar colours: the colour field's picks by position and under the
// mouse, and the colour screen opened from the choice list: what leaving,
// reset and quitting store, and what the list shows on return.

#include "settings/calendars/calendarcolormark.h"
#include "settings/calendars/choicecalendarview.h"
#include "settings/colors/colopickerviewcontroller.h"
#include "settings/colors/settingcalcolorviewcontroller.h"

#include "core/calendar/calendarcolorutil.h"
#include "core/foundation/localizer.h"
#include "tests/settings/calendarscreensfixture.h"
#include "toolkit/style/calendarcolor.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr QSize kField{300, 240};

struct FieldPoint
{
    const char *where;
    QPointF at;
    std::optional<QColor> expected; // nullopt: ignored
};

// Colours compared as 8-bit RGB: the picks are exact at these points.
QString rgb(const std::optional<QColor> &color)
{
    return color ? color->toRgb().name() : QStringLiteral("none");
}

TEST_F(FakeCalendarScreens, TheFieldPicksByPositionAndIgnoresPointsOutside)
{
    const FieldPoint points[] = {
        {"middle line, middle", {150, 120}, QColor(0, 255, 255)},
        {"middle line, left edge", {0, 120}, QColor(255, 0, 0)},
        {"middle line, right edge", {300, 120}, QColor(255, 0, 0)},
        {"top edge", {75, 0}, QColor(255, 255, 255)},
        {"bottom edge", {75, 240}, QColor(0, 0, 0)},
        {"half way up", {150, 60}, QColor::fromHsvF(0.5f, 0.5f, 1.0f)},
        {"half way down", {150, 180}, QColor::fromHsvF(0.5f, 1.0f, 0.5f)},
        {"left of the field", {-1, 120}, std::nullopt},
        {"above the field", {150, -0.5}, std::nullopt},
        {"right of the field", {300.5, 120}, std::nullopt},
        {"below the field", {150, 241}, std::nullopt},
    };
    CalendarColorMark sample(5);
    ColoPickerViewController field;
    field.resize(kField);
    field.setSuperChoicedView(&sample);
    for (const FieldPoint &p : points) {
        SCOPED_TRACE(p.where);
        const QColor before(0x12, 0x34, 0x56);
        field.setChoicedColor(before);
        sample.setColor(before);
        field.setColorWithPoint(p.at);
        EXPECT_EQ(rgb(field.choicedColor()), rgb(p.expected.value_or(before)));
        EXPECT_EQ(rgb(sample.color()), rgb(p.expected.value_or(before))) << "the sample shows each pick";
    }
}

TEST_F(FakeCalendarScreens, AFieldWithoutAreaPicksNothing)
{
    ColoPickerViewController field;
    for (const QSize size : {QSize(0, 240), QSize(300, 0), QSize(0, 0)}) {
        field.resize(size);
        field.setColorWithPoint({0, 0});
        EXPECT_FALSE(field.choicedColor()) << size.width() << "x" << size.height();
    }
}

TEST_F(FakeCalendarScreens, UnderTheMouseAPressPicksAndADragLeavingTheFieldKeepsTheLastColourInside)
{
    auto *screen = new SettingCalColorViewController;
    screen->setCal(EventManager::sharedManager()->calendarAtCalendarIdentifier(QStringLiteral("home")));
    push(screen);
    ColoPickerViewController *field = screen->colorPickerController();
    ASSERT_GT(field->width(), 0);
    EXPECT_EQ(rgb(screen->sampleColorView()->color()), QStringLiteral("#3a87ad")) << "the calendar's own colour";
    const int middle = field->height() / 2;
    mouse.tap(field, {0, middle});
    EXPECT_EQ(rgb(field->choicedColor()), QStringLiteral("#ff0000"));
    EXPECT_EQ(rgb(screen->sampleColorView()->color()), QStringLiteral("#ff0000"));

    // A drag along the middle line that ends beside the field.
    const QPoint inside(field->width() / 2, middle);
    mouse.press(field, {10, middle});
    mouse.moveTo(inside);
    const std::optional<QColor> lastInside = field->choicedColor();
    mouse.moveTo({field->width() / 2, field->height() + 30});
    mouse.moveTo({field->width() + 40, field->height() + 30});
    mouse.release();
    EXPECT_EQ(rgb(field->choicedColor()), rgb(ColoPickerViewController::colorAt(inside, field->size())));
    EXPECT_EQ(rgb(field->choicedColor()), rgb(lastInside));
}

// The colour screen opened from the choice list over .ics folders.
class ColourScreen : public IcsCalendarScreens
{
protected:
    void SetUp() override
    {
        IcsCalendarScreens::SetUp();
        family = EventManager::sharedManager()->calendarAtCalendarIdentifier(idOf(QStringLiteral("Family")));
        list = new choicecalendarView(host);
        push(list);
    }

    SettingCalColorViewController *openColourScreen()
    {
        clickButton(familyRow()->colorMark());
        settle();
        return qobject_cast<SettingCalColorViewController *>(stack->topScreen());
    }

    CalendarRow *familyRow() const { return rowAt(list, {0, 1}); }

    void pickRed(SettingCalColorViewController *screen)
    {
        ColoPickerViewController *field = screen->colorPickerController();
        mouse.tap(field, {0, field->height() / 2});
    }

    void leave()
    {
        clickButton(stack->navigationBar()->backButton());
        settle();
    }

    QString storedText() { return UserDefManager::sharedManager()->stringForKey(CalendarColorUtil::settingsKey(family)); }

    EventCalendar family;
    QPointer<choicecalendarView> list;
};

enum class Step { Pick, Reset, Leave, Quit };

struct Visit
{
    const char *name;
    QList<Step> steps;
    const char *shownAfter; // the colour of the list's row afterwards
    bool stored;
};

TEST_F(ColourScreen, WhatLeavingResetAndQuittingStore)
{
    const QColor previous(0x20, 0x80, 0x20);
    const Visit visits[] = {
        {"pick, leave", {Step::Pick, Step::Leave}, "#ff0000", true},
        {"pick, reset, leave", {Step::Pick, Step::Reset, Step::Leave}, "#3a87ad", false},
        {"reset, pick, leave", {Step::Reset, Step::Pick, Step::Leave}, "#ff0000", true},
        {"leave without a touch", {Step::Leave}, "#208020", false},
        {"pick, quit", {Step::Pick, Step::Quit}, "#ff0000", true},
    };
    ASSERT_EQ(familyRow()->textLabel()->text(), QStringLiteral(" Family"));
    for (const Visit &v : visits) {
        SCOPED_TRACE(v.name);
        // A colour of the user's before each visit.
        CalendarColorUtil::setColor(CalendarColor::fromQColor(previous), family);
        const QString before = storedText();
        list->myTableView()->reloadData();
        SettingCalColorViewController *screen = openColourScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(rgb(screen->sampleColorView()->color()), QStringLiteral("#208020"));
        for (const Step step : v.steps) {
            switch (step) {
            case Step::Pick: {
                const QString untouched = storedText();
                pickRed(screen);
                EXPECT_EQ(storedText(), untouched) << "nothing is stored while the screen is up";
                break;
            }
            case Step::Reset:
                clickButton(screen->btnReset());
                EXPECT_TRUE(storedText().isNull()) << "reset removes the colour at once";
                EXPECT_EQ(rgb(screen->sampleColorView()->color()), QStringLiteral("#3a87ad"));
                EXPECT_FALSE(screen->colorPickerController()->choicedColor());
                break;
            case Step::Leave:
                leave();
                break;
            case Step::Quit:
                // Quitting goes through the background.
                NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ENTER_BACK_GROUND);
                EXPECT_EQ(stack->topScreen(), screen);
                leave();
                break;
            }
        }
        if (v.stored)
            EXPECT_EQ(CalendarColorUtil::colorFromNSString(storedText()), RgbaColor::fromRgbF(1, 0, 0));
        else if (v.steps.contains(Step::Reset))
            EXPECT_TRUE(storedText().isNull());
        else
            EXPECT_EQ(storedText(), before);
        ASSERT_EQ(stack->topScreen(), list.data());
        EXPECT_EQ(rgb(familyRow()->colorMark()->color()), QString::fromLatin1(v.shownAfter))
            << "the list shows the colour on return";
    }
}

TEST_F(ColourScreen, APendingPickIsStoredWhenTheApplicationGoesToTheBackground)
{
    SettingCalColorViewController *screen = openColourScreen();
    pickRed(screen);
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ENTER_BACK_GROUND);
    EXPECT_EQ(CalendarColorUtil::colorFromNSString(storedText()), RgbaColor::fromRgbF(1, 0, 0));
}

TEST_F(ColourScreen, TheNoteShowsInJapaneseOnly)
{
    SettingCalColorViewController *screen = openColourScreen();
    EXPECT_EQ(screen->lblName()->text(), QStringLiteral("Family"));
    EXPECT_TRUE(screen->lblCaution()->text().isEmpty());
    EXPECT_EQ(screen->btnReset()->text(), L(QStringLiteral("Reset_Cal_Color")));
    leave();

    setLanguage(QStringLiteral("ja"));
    screen = openColourScreen();
    EXPECT_TRUE(screen->lblCaution()->text().startsWith(QStringLiteral("※色設定は本アプリ内のみで保持され")));
    EXPECT_EQ(screen->btnReset()->text(), QStringLiteral("元の色に戻す"));
    // The whole note fits the screen.
    EXPECT_LE(screen->lblCaution()->geometry().bottom(), screen->height());
    EXPECT_GE(screen->lblCaution()->height(), screen->lblCaution()->heightForWidth(screen->lblCaution()->width()));
}

} // namespace
