// The weekday page and the date page of the postpone menu, driven with the
// mouse and the keys: the way there and back, the weekday moves, the date
// picker's modes and steps, a picked date, and a pick that changes nothing.

#include "tests/editing/postpone/postponefixture.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/controls/textlabel.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

class PostponePages : public PostponeMenuTest
{
protected:
    // The menu on the first row of the day's list.
    PlovikViewController *openOnDay(int dayOffset, const IndexPath &path = kFirstTimed)
    {
        PlovikViewController *list = dayList(dayOffset);
        openOn(list, path);
        return list;
    }

    void toWeekdayPage()
    {
        click(page().btnMiniFow());
        step(PostponeWeekdayPage::kSlideSeconds * 1000 + 50);
        ASSERT_TRUE(menu->flgSecViewActive());
        ASSERT_EQ(menu->secView()->pos(), QPoint(0, 0));
    }

    void toDatePage()
    {
        ASSERT_NO_FATAL_FAILURE(toWeekdayPage());
        click(menu->secView()->btnCngDate());
        step((PostponeDatePage::kRiseSeconds + PostponeDatePage::kDimSeconds) * 1000 + 50);
        ASSERT_TRUE(menu->flgTrdViewActive());
        ASSERT_EQ(menu->trdView()->pos(), QPoint(0, 0));
    }

    // A press of a key on a field of the date picker, as the user's keyboard does.
    static void key(QAbstractSpinBox *field, Qt::Key k) { QTest::keyClick(field, k); }
};

TEST_F(PostponePages, TheWeekdayPageComesByTheArrowALeftSwipeOrTheKeyAndGoesBackTheSameWays)
{
    addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    PlovikViewController *list = openOnDay(0);
    EXPECT_GE(menu->secView()->x(), menu->view()->width()) << "parked to the right";

    click(page().btnMiniFow());
    step(250);
    EXPECT_GT(menu->secView()->x(), 0);
    EXPECT_LT(menu->secView()->x(), menu->view()->width()) << "sliding in";
    step(300);
    EXPECT_EQ(menu->secView()->pos(), QPoint(0, 0));
    EXPECT_EQ(menu->secView()->titleLabel()->text(), QStringLiteral("Dentist"));
    for (SkinButton *b : menu->secView()->buttons()) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(b->titleFits()) << b->text().toStdString();
    }
    EXPECT_EQ(menu->secView()->weekdayButton(1)->text(), QStringLiteral("Sun"));
    EXPECT_EQ(menu->secView()->weekdayButton(7)->text(), QStringLiteral("Sat"));

    click(menu->secView()->btnMiniBack());
    step(550);
    EXPECT_FALSE(menu->flgSecViewActive());
    EXPECT_GE(menu->secView()->x(), menu->view()->width());

    flick(-120, 0);
    step(550);
    EXPECT_TRUE(menu->flgSecViewActive());
    EXPECT_EQ(menu->secView()->pos(), QPoint(0, 0));
    flick(120, 0);
    step(550);
    EXPECT_FALSE(menu->flgSecViewActive());

    QTest::keyClick(menu->view(), Qt::Key_Left);
    step(550);
    EXPECT_TRUE(menu->flgSecViewActive());
    QTest::keyClick(menu->view(), Qt::Key_Right);
    step(550);
    EXPECT_FALSE(menu->flgSecViewActive());
    EXPECT_TRUE(isOpen());
    Q_UNUSED(list);
}

TEST_F(PostponePages, AWeekdayMovesToItsNextDayAtTheSameTime)
{
    struct Case
    {
        int weekday;
        QDate day;
    };
    // Today is Wednesday 20 March.
    for (const Case &c : {Case{4, QDate(2024, 3, 27)}, Case{6, QDate(2024, 3, 22)}, Case{2, QDate(2024, 3, 25)}}) {
        SCOPED_TRACE(c.weekday);
        clearDay();
        addTimed(QStringLiteral("Run"), on(20, 18, 15));
        openOnDay(0);
        ASSERT_NO_FATAL_FAILURE(toWeekdayPage());
        SkinButton *day = menu->secView()->weekdayButton(c.weekday);
        click(day);
        EXPECT_TRUE(menu->isMoving());
        step(PostponeWeekdayPage::kFadeSeconds * 1000 + 10);
        for (SkinButton *b : menu->secView()->buttons()) {
            if (b == day || b == menu->secView()->btnMiniBack())
                EXPECT_DOUBLE_EQ(ViewLayer::of(b)->opacity(), 1.0);
            else
                EXPECT_FALSE(b->isEnabled());
        }
        // Deaf from now on: another weekday, the date button, a swipe.
        mouse.tap(menu->secView()->weekdayButton(1), {20, 20});
        ASSERT_TRUE(stepUntilClosed());
        EXPECT_TRUE(storedOn(QStringLiteral("Run"), QDate(2024, 3, 20)).isEmpty());
        const QList<CalendarEvent> moved = storedOn(QStringLiteral("Run"), c.day);
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(moved.first().startDate(), QDateTime(c.day, QTime(18, 15)));
        EXPECT_EQ(flaggedDays(), (QList<int>{0, int(QDate(2024, 3, 20).daysTo(c.day))}));
    }
}

TEST_F(PostponePages, TheDatePageOffersTheDateOfAnAllDayEventAndTheTimeInTheConfiguredSteps)
{
    setSetting(SettingsKeys::USERDEF_SETTINGS_DATEPICKER_UNIT, 2);
    addAllDay(QStringLiteral("Garbage day"), QDate(2024, 3, 20));
    addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    PlovikViewController *list = openOnDay(0, kFirstAllDay);
    ASSERT_NO_FATAL_FAILURE(toDatePage());
    DatePicker *picker = menu->trdView()->picker();
    EXPECT_EQ(picker->datePickerMode(), DatePicker::Mode::Date);
    EXPECT_TRUE(picker->dayField()->isVisible());
    EXPECT_FALSE(picker->timeField()->isVisible());
    EXPECT_TRUE(picker->dayField()->calendarPopup());
    EXPECT_EQ(picker->date().date(), QDate(2024, 3, 20));
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu->trdView()->backdrop())->opacity(), PostponeDatePage::kDimmed);
    EXPECT_EQ(picker->palette().color(QPalette::Window), StyleManager::sharedManager().pickerBackColor());
    QTest::keyClick(menu->view(), Qt::Key_Escape);
    step(300);
    ASSERT_TRUE(menu->flgTrdViewActive()) << "Esc leaves the date page alone";
    // Done without a change: back to the weekday page.
    click(menu->trdView()->doneButton());
    step(800);
    EXPECT_FALSE(menu->flgTrdViewActive());
    EXPECT_TRUE(menu->flgSecViewActive());
    EXPECT_TRUE(isOpen());
    menu->tapCancel();
    ASSERT_TRUE(stepUntilClosed());

    openOn(list, kFirstTimed);
    ASSERT_NO_FATAL_FAILURE(toDatePage());
    EXPECT_EQ(picker->datePickerMode(), DatePicker::Mode::DateAndTime);
    EXPECT_EQ(picker->minuteInterval(), 10);
    EXPECT_TRUE(picker->timeField()->isVisible());
    EXPECT_EQ(picker->date(), on(20, 12, 30));
    // Minutes step by ten: 12:30 up to 12:40, down twice to 12:20.
    picker->timeField()->setFocus();
    picker->timeField()->setCurrentSection(QDateTimeEdit::MinuteSection);
    key(picker->timeField(), Qt::Key_Up);
    EXPECT_EQ(picker->date(), on(20, 12, 40));
    key(picker->timeField(), Qt::Key_Down);
    key(picker->timeField(), Qt::Key_Down);
    EXPECT_EQ(picker->date(), on(20, 12, 20));
}

TEST_F(PostponePages, APickedDateMovesTheEventAndClosesAtOnceEvenInThePast)
{
    struct Case
    {
        const char *name;
        int days;   // on the day field
        bool copy;
    };
    for (const Case &c : {Case{"two days on", 2, false}, Case{"a day back", -1, false}, Case{"copy", 3, true}}) {
        SCOPED_TRACE(c.name);
        clearDay();
        addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
        openOnDay(0);
        if (c.copy)
            click(page().btnCopyCheck());
        ASSERT_NO_FATAL_FAILURE(toDatePage());
        QDateEdit *dayField = menu->trdView()->picker()->dayField();
        dayField->setFocus();
        dayField->setCurrentSection(QDateTimeEdit::DaySection);
        for (int i = 0; i < std::abs(c.days); ++i)
            key(dayField, c.days > 0 ? Qt::Key_Up : Qt::Key_Down);
        const qsizetype sounds0 = sounds->played.size();
        click(menu->trdView()->doneButton());
        EXPECT_EQ(sounds->played.size(), sounds0 + 1);
        EXPECT_FALSE(menu->flgTrdViewActive()) << "closing at once";
        ASSERT_TRUE(stepUntilClosed());
        const QDate day = QDate(2024, 3, 20).addDays(c.days);
        const QList<CalendarEvent> moved = storedOn(QStringLiteral("Dentist"), day);
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(moved.first().startDate(), QDateTime(day, QTime(12, 30)));
        EXPECT_EQ(moved.first().endDate(), QDateTime(day, QTime(13, 30)));
        EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).size(), c.copy ? 1 : 0);
        EXPECT_EQ(flaggedDays(), (QList<int>{std::min(0, c.days), std::max(0, c.days)}));
    }
}

TEST_F(PostponePages, TheSameDateGoesBackAndSavesNothingAlsoInCopyMode)
{
    // The start carries seconds the picker does not show.
    const QDateTime start(QDate(2024, 3, 20), QTime(12, 30, 45));
    setup->addEvent(QStringLiteral("home"), QStringLiteral("Dentist"), start, start.addSecs(3600));
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy);
        openOnDay(0);
        if (copy)
            click(page().btnCopyTitle());
        ASSERT_NO_FATAL_FAILURE(toDatePage());
        const int saves = currentStore()->saveCount();
        click(menu->trdView()->doneButton());
        step(800);
        EXPECT_FALSE(menu->flgTrdViewActive());
        EXPECT_TRUE(menu->flgSecViewActive());
        EXPECT_EQ(currentStore()->saveCount(), saves);
        EXPECT_FALSE(menu->isMoving());
        // The page still moves: a weekday now.
        click(menu->secView()->weekdayButton(6));
        ASSERT_TRUE(stepUntilClosed());
        EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 22)).size(), 1);
        EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).size(), copy ? 1 : 0);
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        setup->addEvent(QStringLiteral("home"), QStringLiteral("Dentist"), start, start.addSecs(3600));
    }
}

} // namespace
