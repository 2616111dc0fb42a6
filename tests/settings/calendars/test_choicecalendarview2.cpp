// The picker that stores the chosen calendar under a settings key: what a
// click stores and that it closes, the dimmed rows, Done, and the list read
// again on a return to the foreground.

#include "settings/calendars/choicecalendarview2.h"

#include "core/settings/settingskeys.h"
#include "tests/settings/calendarscreensfixture.h"

#include <gtest/gtest.h>

namespace {

const QString &kKey = SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR;

choicecalendarView2 *makeStoringPicker(const QString &key = kKey)
{
    auto *picker = new choicecalendarView2;
    picker->setUserdefKey(key);
    picker->setSectionMessage(QStringLiteral("The calendar that new events go to"));
    return picker;
}

struct Pick
{
    const char *stored; // before the click
    const char *clicked;
    const char *expected; // after the click
    bool closes;
};

TEST_F(FakeCalendarScreens, AClickStoresTheCalendarAndClosesButADimmedRowDoesNothing)
{
    const Pick picks[] = {
        {"home", "Work", "work", true},
        {"home", "Home", "home", true}, // the calendar already marked: stored again
        {nullptr, "Home", "home", true},
        {"work", "Birthdays", "work", false},
    };
    for (const Pick &p : picks) {
        SCOPED_TRACE(testing::Message() << p.clicked << " over " << (p.stored ? p.stored : "nothing"));
        UserDefManager::sharedManager()->removeObjectForKey(kKey);
        if (p.stored)
            UserDefManager::sharedManager()->setString(QString::fromLatin1(p.stored), kKey);
        QPointer<choicecalendarView2> picker = makeStoringPicker();
        push(picker);
        // The store's order, unsorted.
        ASSERT_EQ(titles(picker), (QStringList{"Home", "Work", "Birthdays"}));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(rowAt(picker, {0, row})->isChecked(),
                      p.stored && titles(picker)[row].toLower() == QString::fromLatin1(p.stored));
        clickRow(picker, {0, int(titles(picker).indexOf(QString::fromLatin1(p.clicked)))});
        settle();
        EXPECT_EQ(UserDefManager::sharedManager()->stringForKey(kKey), QString::fromLatin1(p.expected));
        EXPECT_EQ(picker.isNull(), p.closes);
        if (picker)
            stack->pop(false);
        settle();
    }
}

TEST_F(FakeCalendarScreens, OnlyTheColourBarOfARefusedCalendarDims)
{
    choicecalendarView2 *picker = makeStoringPicker();
    push(picker);
    const CalendarRow *birthdays = rowAt(picker, {0, 2});
    ASSERT_TRUE(birthdays->isDimmed());
    EXPECT_EQ(birthdays->contentOpacity(), 1.0);
    EXPECT_EQ(birthdays->colorMark()->opacity(), 0.5);
    EXPECT_EQ(birthdays->colorMark()->parentWidget(), birthdays) << "the bar sits on the row, not in its content";
    EXPECT_EQ(birthdays->colorMark()->geometry(), QRect(15, 6, 10, 33));
    EXPECT_EQ(birthdays->textLabel()->palette().color(QPalette::WindowText), CalendarRow::dimmedTextColor());
    EXPECT_EQ(rowAt(picker, {0, 0})->colorMark()->opacity(), 1.0);
    EXPECT_GE(rowAt(picker, {0, 0})->textLabel()->x(), 15 + 10) << "the title starts after the bar";
    // The section message heads the only section.
    ASSERT_NE(picker->myTableView()->headerWidget(0), nullptr);
    EXPECT_EQ(static_cast<QLabel *>(picker->myTableView()->headerWidget(0))->text(),
              QStringLiteral("The calendar that new events go to"));
}

TEST_F(FakeCalendarScreens, DonePopsAPushedPickerAndDismissesAPresentedOne)
{
    for (const bool pushed : {true, false}) {
        QPointer<choicecalendarView2> picker = makeStoringPicker();
        pushed ? push(picker) : present(picker);
        clickButton(picker->doneButton());
        settle();
        EXPECT_TRUE(picker.isNull()) << (pushed ? "pushed" : "presented");
        EXPECT_FALSE(UserDefManager::sharedManager()->objectForKey(kKey).isValid()) << "Done stores nothing";
    }
}

TEST_F(IcsCalendarScreens, AReturnToTheForegroundReadsTheCalendarsAndTheChoiceAgain)
{
    QPointer<choicecalendarView2> picker = makeStoringPicker(SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR);
    push(picker);
    ASSERT_EQ(titles(picker).size(), 5);
    addCalendar(QStringLiteral("home"), QStringLiteral("garden"), QStringLiteral("Garden"), "#30a030");
    UserDefManager::sharedManager()->setString(idOf(QStringLiteral("Family")),
                                               SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR);
    returnToForeground();
    const QStringList shown = titles(picker);
    ASSERT_EQ(shown.size(), 6);
    EXPECT_TRUE(rowAt(picker, {0, int(shown.indexOf(QStringLiteral("Family")))})->isChecked());
    clickRow(picker, {0, int(shown.indexOf(QStringLiteral("Garden")))});
    settle();
    EXPECT_EQ(UserDefManager::sharedManager()->stringForKey(SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR),
              idOf(QStringLiteral("Garden")));
    EXPECT_TRUE(picker.isNull());
}

TEST_F(IcsCalendarScreens, TheReadOnlyFolderCannotBecomeTheCalendarForNewEvents)
{
    QPointer<choicecalendarView2> picker = makeStoringPicker();
    push(picker);
    const int holidays = int(titles(picker).indexOf(QStringLiteral("Holidays")));
    ASSERT_GE(holidays, 0);
    EXPECT_TRUE(rowAt(picker, {0, holidays})->isDimmed());
    clickRow(picker, {0, holidays});
    settle();
    EXPECT_FALSE(picker.isNull());
    EXPECT_TRUE(UserDefManager::sharedManager()->stringForKey(kKey).isNull());
}

} // namespace
