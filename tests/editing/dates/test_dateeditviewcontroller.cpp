// The date editor over a host screen, presented by the side slide with a
// recording completion that dismisses it, as the editor opens it; rows are
// clicked with the mouse and the picker turned with its keys, on the
// stepping clock.
#include "core/settings/settingskeys.h"
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/presenting/detailrow.h"
#include "editing/presenting/tlsideslide.h"
#include "tests/editing/editingfixture.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/controls/uiblockswitch.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

constexpr int kSlideMs = kSideSlideMs;

QDateTime on(int day, int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, mi, s));
}

class DateEditTest : public EditingTest
{
protected:
    struct Result
    {
        QDateTime start;
        QDateTime end;
        bool allDay = false;
    };

    // Opens the date editor as the event editor does: the event's dates and
    // a completion that records and dismisses.
    DateEditViewController *open(const QDateTime &start, const QDateTime &end, bool allDay,
                                 bool withCompletion = true)
    {
        auto *screen = new DateEditViewController;
        screen->setStartDate(start);
        screen->setEndDate(end);
        screen->setAllDay(allDay);
        if (withCompletion) {
            QPointer<DateEditViewController> guard(screen);
            screen->setCompletionBlock([this, guard](const QDateTime &s, const QDateTime &e, bool a) {
                results.append({s, e, a});
                if (guard)
                    stack->close(guard);
            });
        }
        TLSideSlide::present(hostSlide(), host, screen);
        step(kSlideMs);
        EXPECT_EQ(stack->presentedScreen(), screen);
        return screen;
    }

    void tapRow(DateEditViewController *screen, int row) { EditingTest::tapRow(screen->myTableview(), {0, row}); }
    static DetailRow *rowOf(DateEditViewController *screen, int row)
    {
        return qobject_cast<DetailRow *>(screen->myTableview()->rowWidget({0, row}));
    }
    static QString detailOf(DateEditViewController *screen, int row) { return rowOf(screen, row)->detailText(); }
    static QString shown(const QDateTime &date, bool allDay = false)
    {
        return CommonDateFormTools::formatstringEventStartEnd(date, allDay);
    }

    // Arrow keys on a section of the picker's time field.
    static void turnTime(DateEditViewController *screen, QDateTimeEdit::Section section, Qt::Key key, int times = 1)
    {
        QTimeEdit *field = screen->picker()->timeField();
        field->setFocus();
        field->setCurrentSection(section);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(field, key);
    }

    void flipAllDay(DateEditViewController *screen)
    {
        auto *toggle = screen->findChild<UIBlockSwitch *>(QStringLiteral("allDaySwitch"));
        ASSERT_NE(toggle, nullptr);
        tapWidget(toggle);
    }

    QList<Result> results;
};

TEST_F(DateEditTest, ItOpensOnTheStartWithTheDatesInItsRows)
{
    DateEditViewController *screen = open(on(10, 10), on(10, 11), false);
    EXPECT_EQ(screen->selectedRow(), DateEditViewController::StartRow);
    EXPECT_TRUE(rowOf(screen, 0)->hasSelectedLook());
    EXPECT_EQ(rowOf(screen, 0)->text(), L("Starts"));
    EXPECT_EQ(detailOf(screen, 0), shown(on(10, 10)));
    EXPECT_EQ(detailOf(screen, 1), shown(on(10, 11)));
    EXPECT_EQ(rowOf(screen, 2)->text(), L("All-day"));
    EXPECT_EQ(screen->picker()->date(), on(10, 10));
    EXPECT_EQ(screen->picker()->datePickerMode(), DatePicker::Mode::DateAndTime);
    EXPECT_EQ(screen->picker()->minuteInterval(), 1) << "one minute while the setting was never changed";
    EXPECT_TRUE(screen->isAllOnFirst() == false);
}

TEST_F(DateEditTest, TurningTheStartMovesTheEndAndTheEndStopsAtTheStart)
{
    DateEditViewController *screen = open(on(10, 10), on(10, 11), false);
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Up, 2);
    EXPECT_EQ(screen->startDate(), on(10, 12));
    EXPECT_EQ(screen->endDate(), on(10, 13));
    EXPECT_EQ(detailOf(screen, 1), shown(on(10, 13))) << "the end row follows";
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Down);
    EXPECT_EQ(screen->startDate(), on(10, 11));
    EXPECT_EQ(screen->endDate(), on(10, 12));

    // The end row: the picker shows the end and stops at the start.
    tapRow(screen, DateEditViewController::EndRow);
    EXPECT_EQ(screen->selectedRow(), DateEditViewController::EndRow);
    EXPECT_TRUE(rowOf(screen, 1)->hasSelectedLook());
    EXPECT_FALSE(rowOf(screen, 0)->hasSelectedLook());
    EXPECT_EQ(screen->picker()->date(), on(10, 12));
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Down, 3);
    EXPECT_EQ(screen->endDate(), on(10, 11));
    EXPECT_EQ(screen->startDate(), on(10, 11));

    // Back on the start the minimum stays: the start cannot go before 11:00.
    tapRow(screen, DateEditViewController::StartRow);
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Down);
    EXPECT_EQ(screen->startDate(), on(10, 11));
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Up);
    EXPECT_EQ(screen->startDate(), on(10, 12));
    EXPECT_EQ(screen->endDate(), on(10, 12));

    tapWidget(screen->doneItem());
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].start, on(10, 12));
    EXPECT_EQ(results[0].end, on(10, 12));
    EXPECT_FALSE(results[0].allDay);
    step(kSlideMs);
    EXPECT_EQ(stack->presentedScreen(), nullptr);
}

TEST_F(DateEditTest, AfterTheAllDayRowIsTappedTheTurnedPickerChangesNoDate)
{
    DateEditViewController *screen = open(on(10, 10), on(10, 11), false);
    tapRow(screen, DateEditViewController::AllDayRow);
    EXPECT_EQ(screen->selectedRow(), DateEditViewController::AllDayRow);
    EXPECT_FALSE(rowOf(screen, 2)->hasSelectedLook()) << "the all-day row shows no selection";
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Up);
    EXPECT_EQ(screen->startDate(), on(10, 10));
    EXPECT_EQ(screen->endDate(), on(10, 11));
}

TEST_F(DateEditTest, SwitchingAllDayGivesTheDefaultTimeOnlyAtTheFirstSwitchToTimed)
{
    // Default length settings: index 4 is 60 minutes, 7 all-day, 2 is 30.
    const struct
    {
        const char *name;
        bool allDay;
        QDateTime start;
        QDateTime end;
        int lengthIndex;
        QDateTime now;
        QDateTime timedStart;
        QDateTime timedEnd;
    } cases[] = {
        {"two-day all-day at 10:20", true, on(11, 0), on(12, 23, 59, 59), 4, on(9, 10, 20), on(11, 11), on(12, 12)},
        {"all-day length counts as 60", true, on(11, 0), on(11, 23, 59, 59), 7, on(9, 10, 20), on(11, 11), on(11, 12)},
        {"30 minutes", true, on(11, 0), on(11, 23, 59, 59), 2, on(9, 10, 20), on(11, 11), on(11, 11, 30)},
        {"past 23:00 on its own days", true, on(11, 0), on(12, 23, 59, 59), 4, on(9, 23, 20), on(11, 0), on(12, 1)},
        {"a timed event keeps its times", false, on(11, 9, 15), on(11, 10), 4, on(9, 10, 20), on(11, 9, 15), on(11, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        time.setClock(c.now);
        settings()->setInteger(c.lengthIndex, SettingsKeys::SETTINGS_DEFAULT_LENGTH);
        DateEditViewController *screen = open(c.start, c.end, c.allDay);
        EXPECT_EQ(screen->picker()->datePickerMode(), c.allDay ? DatePicker::Mode::Date : DatePicker::Mode::DateAndTime);
        if (!c.allDay) {
            flipAllDay(screen);
            EXPECT_TRUE(screen->allDay());
            EXPECT_EQ(screen->picker()->datePickerMode(), DatePicker::Mode::Date);
        }
        flipAllDay(screen);
        EXPECT_FALSE(screen->allDay());
        EXPECT_EQ(screen->picker()->datePickerMode(), DatePicker::Mode::DateAndTime);
        EXPECT_EQ(screen->startDate(), c.timedStart);
        EXPECT_EQ(screen->endDate(), c.timedEnd);
        EXPECT_EQ(screen->picker()->date(), c.timedStart) << "the start row is chosen";
        // On and off again: the times stay.
        flipAllDay(screen);
        flipAllDay(screen);
        EXPECT_EQ(screen->startDate(), c.timedStart);
        EXPECT_EQ(screen->endDate(), c.timedEnd);
        EXPECT_EQ(detailOf(screen, 1), shown(c.timedEnd));
        tapWidget(screen->doneItem());
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].start, c.timedStart);
        EXPECT_FALSE(results[0].allDay);
        step(kSlideMs);
    }
}

TEST_F(DateEditTest, CancelReturnsNoDatesAndADateNeverTurnedIsNotRounded)
{
    DateEditViewController *screen = open(on(10, 10), on(10, 11), false);
    turnTime(screen, QDateTimeEdit::HourSection, Qt::Key_Up);
    tapWidget(screen->cancelItem());
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].start.isValid());
    EXPECT_FALSE(results[0].end.isValid());
    EXPECT_FALSE(results[0].allDay);
    // Once: the buttons are dead while it slides away.
    EXPECT_FALSE(screen->doneItem()->isEnabled());
    tapWidget(screen->doneItem());
    EXPECT_EQ(results.size(), 1);
    step(kSlideMs);

    // Five-minute steps: 10:02 that nobody turned comes back as 10:02.
    settings()->setInteger(1, SettingsKeys::USERDEF_SETTINGS_DATEPICKER_UNIT);
    screen = open(on(10, 10, 2), on(10, 11, 2), false);
    EXPECT_EQ(screen->picker()->minuteInterval(), 5);
    tapRow(screen, DateEditViewController::EndRow);
    tapRow(screen, DateEditViewController::StartRow);
    tapWidget(screen->doneItem());
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].start, on(10, 10, 2));
    EXPECT_EQ(results[1].end, on(10, 11, 2));
}

// Typed digits are taken, and the time field reads as the rows beside it:
// the 24-hour clock in Japanese, the 12-hour form in English, where half past
// noon is "12:30 PM".
TEST_F(DateEditTest, ATypedTimeIsTakenAndTheFieldReadsAsTheRowsBesideIt)
{
    const struct
    {
        const char *language;
        const char *typed; // after a click on the hour
        QString fieldText;
        QString rowTime;
    } cases[] = {
        {"ja", "1230", QStringLiteral("12:30"), QStringLiteral(" 12:30")},
        {"en", "1230PM", QStringLiteral("12:30 PM"), QStringLiteral(" 12:30 PM")},
    };
    stack->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(stack.get()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        results.clear();
        DateEditViewController *screen = open(on(10, 9, 5), on(10, 10, 5), false);
        QTimeEdit *field = screen->picker()->timeField();
        mouse.tap(field, QPoint(12, field->height() / 2));
        ASSERT_TRUE(field->hasFocus());
        QCoreApplication::processEvents(); // the click's own turn of the event loop
        for (const char *key = c.typed; *key; ++key)
            QTest::keyClick(stack->windowHandle(), *key);
        EXPECT_EQ(field->text(), c.fieldText);
        tapWidget(screen->doneItem());
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].start, on(10, 12, 30)) << results[0].start.toString().toStdString();
        EXPECT_EQ(results[0].end, on(10, 13, 30)) << "the length kept";
        EXPECT_TRUE(detailOf(screen, 0).endsWith(c.rowTime)) << detailOf(screen, 0).toStdString();
        step(kSlideMs);
    }
}

TEST_F(DateEditTest, WithoutACompletionItShowsTheRestartNoticeAndClosesItself)
{
    for (const bool done : {true, false}) {
        posts.clear();
        DateEditViewController *screen = open(on(10, 10), on(10, 11), false, false);
        tapWidget(done ? screen->doneItem() : screen->cancelItem());
        EXPECT_EQ(toastTexts(), QStringList{RestartNotice::text});
        step(kSlideMs);
        EXPECT_EQ(stack->presentedScreen(), nullptr);
    }
}

} // namespace
