// The date picker: its modes, the minute interval from the settings and its
// steps, a date set in code kept to the second until the user changes it,
// and the changes it reports.

#include "toolkit/controls/datepicker.h"

#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"

#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DatePickerTest : public EnvironmentTest
{
protected:
    void show(DatePicker &picker)
    {
        picker.resize(300, 60);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }

    // A press of an arrow key on the minute part of the time field.
    static void stepMinutes(DatePicker &picker, Qt::Key key, int times = 1)
    {
        picker.timeField()->setFocus();
        picker.timeField()->setCurrentSection(QDateTimeEdit::MinuteSection);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(picker.timeField(), key);
    }
};

TEST_F(DatePickerTest, TheMinuteIntervalComesFromTheSettingsAndOnlyDivisorsOfAnHourCount)
{
    struct Case
    {
        qint64 stored;
        int minutes;
    };
    // Index 0 is one minute, 4 half an hour, others five times the index.
    for (const Case &c : {Case{0, 1}, Case{1, 5}, Case{2, 10}, Case{3, 15}, Case{4, 30}, Case{5, 1}, Case{6, 30}}) {
        SCOPED_TRACE(c.stored);
        UserDefManager::sharedManager()->setInteger(c.stored, SettingsKeys::USERDEF_SETTINGS_DATEPICKER_UNIT);
        EXPECT_EQ(DatePicker::configuredMinuteInterval(), c.minutes);
        EXPECT_EQ(DatePicker().minuteInterval(), c.minutes);
    }
    DatePicker picker;
    picker.setMinuteInterval(7);
    EXPECT_EQ(picker.minuteInterval(), 1);
}

TEST_F(DatePickerTest, MinutesStepToTheOfferedOnesWithinTheHour)
{
    DatePicker picker;
    picker.setMinuteInterval(15);
    picker.setDate(at(2024, 3, 20, 9, 7));
    ASSERT_NO_FATAL_FAILURE(show(picker));
    QSignalSpy changed(&picker, &DatePicker::dateChanged);

    stepMinutes(picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), at(2024, 3, 20, 9, 15)) << "from between two, the next one up";
    stepMinutes(picker, Qt::Key_Up, 3);
    EXPECT_EQ(picker.date(), at(2024, 3, 20, 9, 0)) << "round within the hour, as a wheel";
    stepMinutes(picker, Qt::Key_Down);
    EXPECT_EQ(picker.date(), at(2024, 3, 20, 9, 45));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.last().first().toDateTime(), at(2024, 3, 20, 9, 45));

    picker.setDate(at(2024, 3, 20, 9, 7));
    stepMinutes(picker, Qt::Key_Down);
    EXPECT_EQ(picker.date(), at(2024, 3, 20, 9, 0)) << "from between two, the next one down";
}

TEST_F(DatePickerTest, ADateSetInCodeKeepsItsSecondsUntilTheUserChangesAField)
{
    DatePicker picker;
    const QDateTime start(QDate(2024, 3, 20), QTime(10, 0, 45));
    picker.setDate(start);
    ASSERT_NO_FATAL_FAILURE(show(picker));
    QSignalSpy changed(&picker, &DatePicker::dateChanged);
    EXPECT_EQ(picker.date(), start);
    EXPECT_EQ(changed.count(), 0) << "setting in code reports nothing";

    // Another day keeps the time, seconds too; another time drops them.
    picker.dayField()->setFocus();
    picker.dayField()->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker.dayField(), Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDateTime(QDate(2024, 3, 21), QTime(10, 0, 45)));
    stepMinutes(picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDateTime(QDate(2024, 3, 21), QTime(10, 1)));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DatePickerTest, ATurnBelowTheMinimumStopsThereAndACodeDateIsShownAsItIs)
{
    DatePicker picker;
    picker.setDate(at(2024, 3, 20, 10, 30));
    picker.setMinimumDate(at(2024, 3, 20, 9, 59));
    ASSERT_NO_FATAL_FAILURE(show(picker));
    QSignalSpy changed(&picker, &DatePicker::dateChanged);
    const auto stepHours = [&](Qt::Key key) {
        picker.timeField()->setFocus();
        picker.timeField()->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(picker.timeField(), key);
    };
    stepHours(Qt::Key_Down);
    EXPECT_EQ(picker.date(), at(2024, 3, 20, 9, 59));
    EXPECT_EQ(picker.timeField()->time(), QTime(9, 59)) << "the field shows where it stopped";
    EXPECT_EQ(changed.count(), 1);
    // A day before it by the day field stops there too, and reports nothing new.
    picker.dayField()->setFocus();
    picker.dayField()->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker.dayField(), Qt::Key_Down);
    EXPECT_EQ(picker.date(), at(2024, 3, 20, 9, 59));
    EXPECT_EQ(picker.dayField()->date(), QDate(2024, 3, 20));
    EXPECT_EQ(changed.count(), 1);

    // In code, an earlier date is shown as it is; without a minimum the turn goes on.
    picker.setDate(at(2024, 3, 19, 8, 0));
    EXPECT_EQ(picker.date(), at(2024, 3, 19, 8, 0));
    picker.setMinimumDate({});
    stepHours(Qt::Key_Down);
    EXPECT_EQ(picker.date(), at(2024, 3, 19, 7, 0));
}

// A click on the hour and typed digits set the time, which counts once the
// date is read (a screen's Done takes no focus from the field); the field
// reads as the event rows do: the 24-hour clock in Japanese, the 12-hour
// clock of 12, 1 ... 11 in English.
TEST_F(DatePickerTest, ATypedTimeCountsWhenTheDateIsReadAndReadsAsTheRowsDo)
{
    const struct
    {
        const char *language;
        const char *region;
        const char *typed;
        QString before;
        QString after;
        QTime time;
    } cases[] = {
        {"ja", "ja_JP.UTF-8", "1745", QStringLiteral("09:05"), QStringLiteral("17:45"), QTime(17, 45)},
        {"en", "en_US.UTF-8", "545PM", QStringLiteral("9:05 AM"), QStringLiteral("5:45 PM"), QTime(17, 45)},
        {"en", "en_US.UTF-8", "1230PM", QStringLiteral("9:05 AM"), QStringLiteral("12:30 PM"), QTime(12, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        setLanguage(QString::fromLatin1(c.language));
        setRegion(c.region);
        setLocale(QLocale(QString::fromLatin1(c.region).left(5)));
        DatePicker picker;
        picker.setDate(at(2024, 3, 20, 9, 5));
        ASSERT_NO_FATAL_FAILURE(show(picker));
        picker.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        QTimeEdit *field = picker.timeField();
        EXPECT_EQ(field->text(), c.before);
        MouseDriver().tap(field, QPoint(10, field->height() / 2));
        QCoreApplication::processEvents(); // the click's own turn of the event loop
        for (const char *key = c.typed; *key; ++key)
            QTest::keyClick(picker.windowHandle(), *key);
        EXPECT_EQ(field->text(), c.after);
        QSignalSpy changed(&picker, &DatePicker::dateChanged);
        EXPECT_EQ(picker.date(), QDateTime(QDate(2024, 3, 20), c.time));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(picker.date(), QDateTime(QDate(2024, 3, 20), c.time)) << "read again";
        EXPECT_EQ(changed.count(), 1);
    }
}

// As narrow as the postpone menu's date page, the texts get smaller rather
// than cut; as wide as the date editor, they keep their size.
TEST_F(DatePickerTest, BothFieldsStandWholeSideBySide)
{
    const struct
    {
        const char *language;
        const char *region;
        int width;
    } cases[] = {{"en", "en_US.UTF-8", 288}, {"ja", "ja_JP.UTF-8", 288}, {"en", "en_US.UTF-8", 375}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width));
        setLanguage(QString::fromLatin1(c.language));
        setRegion(c.region);
        setLocale(QLocale(QString::fromLatin1(c.region).left(5)));
        QWidget page; // a page that places the picker, as the date page does
        page.resize(400, 100);
        auto &picker = *new DatePicker(&page);
        picker.setDate(at(2024, 12, 25, 12, 30));
        picker.setGeometry(0, 0, c.width, 64);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        ASSERT_EQ(picker.width(), c.width);
        for (QAbstractSpinBox *field : {static_cast<QAbstractSpinBox *>(picker.dayField()),
                                        static_cast<QAbstractSpinBox *>(picker.timeField())}) {
            EXPECT_GE(field->width(), field->sizeHint().width()) << field->text().toStdString();
            EXPECT_GE(field->font().pixelSize(), 12);
            if (c.width == 375) {
                EXPECT_EQ(field->font().pixelSize(), 17);
            }
        }
        EXPECT_LE(picker.timeField()->geometry().right(), picker.width()) << "in sight";
    }
}

// A screen closed while a time is still being typed (Cancel, or the
// editor's own cancel) takes the picker away; the field's last word on its
// way out reaches no one.
TEST_F(DatePickerTest, APickerGoneWhileATimeIsTypedReportsNothing)
{
    auto picker = std::make_unique<DatePicker>();
    picker->setDate(at(2024, 3, 20, 9, 5));
    ASSERT_NO_FATAL_FAILURE(show(*picker));
    picker->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    MouseDriver().tap(picker->timeField(), QPoint(10, picker->timeField()->height() / 2));
    QCoreApplication::processEvents();
    QTest::keyClick(picker->windowHandle(), '1');
    QTest::keyClick(picker->windowHandle(), '1');
    ASSERT_TRUE(picker->timeField()->hasFocus());
    QSignalSpy changed(picker.get(), &DatePicker::dateChanged);
    picker.reset();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DatePickerTest, TheModesShowTheirFieldsAndTheDayComesFromACalendar)
{
    DatePicker picker;
    ASSERT_NO_FATAL_FAILURE(show(picker));
    EXPECT_TRUE(picker.dayField()->calendarPopup());
    EXPECT_EQ(picker.timeField()->buttonSymbols(), QAbstractSpinBox::UpDownArrows);

    picker.setDatePickerMode(DatePicker::Mode::Date);
    EXPECT_TRUE(picker.dayField()->isVisible());
    EXPECT_FALSE(picker.timeField()->isVisible());
    picker.setDatePickerMode(DatePicker::Mode::Time);
    EXPECT_FALSE(picker.dayField()->isVisible());
    EXPECT_TRUE(picker.timeField()->isVisible());
    picker.setDatePickerMode(DatePicker::Mode::DateAndTime);
    EXPECT_TRUE(picker.dayField()->isVisible());
    EXPECT_TRUE(picker.timeField()->isVisible());

    picker.setBackgroundColor(Qt::black);
    EXPECT_EQ(picker.palette().color(QPalette::Window), QColor(Qt::black));
}

} // namespace
