// The basic settings that do more than store: the cloud copy of ticks and
// stars (28) and the calendar of automatic deletion (32), driven with the
// mouse through the settings tab.

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview3.h"
#include "settings/choosers/settingselectbaseviewcontroller.h"

#include "core/calendar/calfilterutil.h"
#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/numbered/numberedfixture.h"

#include <gtest/gtest.h>

namespace {

const QString kTimeKey = QStringLiteral("formatStringFromDateTimeFull");
const QString kTodaysTick = QStringLiteral("20240320_09:00:00 :TODAY");

class BasicSettings : public NumberedTest
{
protected:
    std::shared_ptr<EventManager> manager() { return EventManager::sharedManager(); }

    QString workCalendar()
    {
        for (const EventCalendar &calendar : manager()->calendars())
            if (calendar.title() == QLatin1String("Work"))
                return calendar.calendarIdentifier();
        return {};
    }
};

TEST_F(BasicSettings, CloudOnWithAnOlderCopyKeepsTodaysTicksAndReloadsTheLists)
{
    for (const int row : {1, 1, 0}) {
        SCOPED_TRACE(row);
        restart();
        store()->setInteger(0, SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
        manager()->setCheckWithKey(kTodaysTick);
        // The cloud's copy was saved on an earlier day.
        storage->cloudStore()->setValue(QStringLiteral("ICLOUD_CHECK"),
                                        QVariantMap{{QStringLiteral("20240101_00:00:00 :OLD"), QStringLiteral("*")}});
        storage->cloudStore()->setValue(kTimeKey, QStringLiteral("20240101 10:00:00"));
        auto *chooser = qobject_cast<SettingSelectBaseViewController *>(openNumber(28));
        ASSERT_NE(chooser, nullptr);
        // Saved before the chooser was built.
        EXPECT_FALSE(store()->stringForKey(kTimeKey).isEmpty());
        host.calls.clear();
        tapIn(chooser, 0, row);
        EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE), row);
        EXPECT_EQ(manager()->dicChecks().keys(), QStringList{kTodaysTick});
        EXPECT_EQ(host.count(QStringLiteral("setAllReloadFlg")), 1);
        EXPECT_EQ(host.count(QStringLiteral("refreshCurrentList")), 1);
        // The same value again reloads again.
        tapIn(chooser, 0, row);
        EXPECT_EQ(host.count(QStringLiteral("refreshCurrentList")), 2);
        EXPECT_EQ(manager()->dicChecks().keys(), QStringList{kTodaysTick});
    }
}

TEST_F(BasicSettings, WidgetCalendarsAlwaysEndTheFilterAndOpenTheWidgetsList)
{
    for (const qint64 stored : {0, 1}) {
        SCOPED_TRACE(stored);
        restart();
        store()->setInteger(stored, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
        CalFilterUtil::setFilterWithCalId(workCalendar());
        ASSERT_TRUE(CalFilterUtil::isFilterd());
        host.calls.clear();
        auto *list = qobject_cast<choicecalendarView *>(openNumber(46));
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(CalFilterUtil::isFilterd());
        EXPECT_EQ(host.count(QStringLiteral("resetSiboriBadge")), 1);
        EXPECT_EQ(list->saveKeyCalName(), SettingsKeys::choiceCalendarNameWg);
        EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SELECT_CAL_Today_Enable), 1);
    }
    // The same calendars as the application: 0 again, nothing opened.
    restart();
    openNumber(45);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SELECT_CAL_Today_Enable), 0);
    EXPECT_EQ(stack->topScreen(), group.data());
}

class AutoDeleteCalendar : public BasicSettings
{
protected:
    ChoiceCalendarView3 *openPicker()
    {
        auto *picker = qobject_cast<ChoiceCalendarView3 *>(openNumber(32));
        EXPECT_NE(picker, nullptr);
        return picker;
    }

    QString stored() const
    {
        return UserDefManager::sharedManager()->userDefault()->stringForKey(
            SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR);
    }

    QString rowText()
    {
        return textOf(group->tableView(), {0, SettingsMenuCatalogue::entry(32)->position});
    }

    // A click on the calendar's row of the picker.
    void choose(ChoiceCalendarView3 *picker, const QString &title)
    {
        const int row = int(titles(picker).indexOf(title));
        ASSERT_GE(row, 0) << title.toStdString();
        clickRow(picker, {0, row});
    }
};

TEST_F(AutoDeleteCalendar, AChoiceClosesAtOnceTheToastAndTheRowFollowASecondLater)
{
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        UserDefManager::sharedManager()->userDefault()->remove(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR);
        ChoiceCalendarView3 *picker = openPicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_FALSE(picker->useNoAvailableCalendar());
        EXPECT_EQ(picker->cancelBtnText(), QString::fromLatin1(language) == QLatin1String("ja")
                                               ? QStringLiteral("解除")
                                               : QStringLiteral("release the filter"));
        EXPECT_EQ(rowText(), L("SETTINGS_AUTODEL_CAL_MESSAGE") + QStringLiteral(" "));
        takeToasts();
        ASSERT_NO_FATAL_FAILURE(choose(picker, QStringLiteral("Work")));
        settle();
        EXPECT_EQ(stack->topScreen(), group.data()) << "closed at once";
        EXPECT_FALSE(stored().isEmpty());
        EXPECT_TRUE(takeToasts().isEmpty());
        EXPECT_EQ(rowText(), L("SETTINGS_AUTODEL_CAL_MESSAGE") + QStringLiteral(" ")) << "the row waits";
        time.advance(1000);
        settle();
        EXPECT_EQ(takeToasts(), QStringList{L("SETTINGS_AUTODEL_CAL_MESSAGE_DONE")});
        EXPECT_EQ(rowText(), L("SETTINGS_AUTODEL_CAL_MESSAGE") + QStringLiteral(" ：Work"));
    }
}

TEST_F(AutoDeleteCalendar, CancelRemovesTheCalendarWithoutAToast)
{
    ChoiceCalendarView3 *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(picker, QStringLiteral("Home")));
    time.advance(1000);
    settle();
    takeToasts();
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(rowText(), L("SETTINGS_AUTODEL_CAL_MESSAGE") + QStringLiteral(" ：Home"));
    picker->tapCancel();
    settle();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(stack->topScreen(), group.data());
    time.advance(1500);
    settle();
    EXPECT_TRUE(takeToasts().isEmpty());
}

TEST_F(AutoDeleteCalendar, GoingBackWithinTheSecondBreaksNothing)
{
    ChoiceCalendarView3 *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(picker, QStringLiteral("Work")));
    settle();
    // Back to the settings tab, and into another group, before the second is up.
    stack->pop(false);
    settle();
    tapSettingsRow(0, SettingsViewController::GroupDisplay);
    QWidget *onTop = top();
    time.advance(1000);
    settle();
    EXPECT_EQ(takeToasts(), QStringList{L("SETTINGS_AUTODEL_CAL_MESSAGE_DONE")});
    EXPECT_EQ(stack->topScreen(), onTop);
    EXPECT_TRUE(group.isNull()) << "the basic group's list is gone";
}

TEST_F(AutoDeleteCalendar, AStoredCalendarThatIsGoneShowsNoTitleAndNoMark)
{
    UserDefManager::sharedManager()->userDefault()->setValue(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR,
                                                            QStringLiteral("gone-calendar"));
    ChoiceCalendarView3 *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(rowText(), L("SETTINGS_AUTODEL_CAL_MESSAGE") + QStringLiteral(" "));
}

} // namespace
