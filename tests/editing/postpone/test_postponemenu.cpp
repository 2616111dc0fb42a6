// The postpone menu over a day list, driven with the mouse: opening by a
// left drag, a move by a click, copy mode, the rows, read-only calendars,
// closing, and saves the store refuses.

#include "tests/editing/postpone/postponefixture.h"

#include "core/dates/commondateformtools.h"
#include "core/store/storeerror.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/textlabel.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

class PostponeMenu : public PostponeMenuTest
{
};

TEST_F(PostponeMenu, ALeftDragOnARowOpensTheMenuOverTheDimmingBackdrop)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    PlovikViewController *list = openDay(0);
    ASSERT_NO_FATAL_FAILURE(openOn(list));

    EXPECT_EQ(menu->view()->parentWidget(), list);
    EXPECT_TRUE(host.isShownEventMoveView);
    EXPECT_TRUE(DayListContent::isSameOccurrence(menu->targetEvent(), dentist));
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu->btnBack())->opacity(), EventMoveMenu::kBackdropAlpha);
    EXPECT_EQ(menu->btnBack()->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(menu->btnBack()->geometry().contains(list->rect())) << "the backdrop covers the list";

    EXPECT_EQ(page().lbltitle()->text(), QStringLiteral("Dentist"));
    EXPECT_EQ(page().lbldate()->text(), CommonDateFormTools::formatStringFromDateFull(on(20, 12, 30)));
    EXPECT_EQ(page().lblTime()->text(), CommonDateFormTools::formatStringFromTimeShort(on(20, 12, 30)));
    EXPECT_TRUE(page().lblBetu()->isVisible());
    EXPECT_EQ(page().lblBetu()->text(), QStringLiteral("Postpone to"));
    EXPECT_TRUE(page().imgFukiDmy()->isVisible()) << "no linked application: the ornament";
    EXPECT_FALSE(page().btnVrlLink()->isVisible());

    const QStringList titles[] = {{"Today", "Tomorrow", "Next week"}, {"1 hr", "3 hr", "5 hr"},
                                  {"Morning", "Afternoon", "Evening"}};
    for (int row = 0; row < 3; ++row) {
        for (int tag = 1; tag <= 3; ++tag) {
            SkinButton *b = button(PostponeRow(row), tag);
            EXPECT_TRUE(b->isVisible());
            EXPECT_EQ(b->text(), titles[row][tag - 1]);
            EXPECT_TRUE(b->titleFits()) << b->text().toStdString();
            // The whole button is on screen and nothing lies over it.
            EXPECT_TRUE(list->rect().contains(QRect(b->mapTo(list, QPoint(0, 0)), b->size())));
        }
        EXPECT_FALSE(button(PostponeRow(row), 4)->isVisible());
    }
    // Today's event: "today" is no move.
    EXPECT_FALSE(button(PostponeRow::Day, 1)->isEnabled());
    EXPECT_TRUE(button(PostponeRow::Day, 2)->isEnabled());
    EXPECT_EQ(button(PostponeRow::Day, 1)->currentBackgroundImage().name,
              StyleManager::sharedManager().enk_disbtn().name);
}

TEST_F(PostponeMenu, AClickMovesOnceFadesTheOthersAndDropsThePanelOut)
{
    addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    PlovikViewController *list = openDay(0);
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    sounds->played.clear();
    const qsizetype waitViews = host.matching(QStringLiteral("showWaitView")).size();

    SkinButton *tomorrow = button(PostponeRow::Day, 2);
    click(tomorrow);
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_MOVE)});
    EXPECT_EQ(host.matching(QStringLiteral("showWaitView")).size(), waitViews + 1);
    EXPECT_TRUE(menu->isMoving());
    EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).size(), 1) << "the store work waits for the paint";
    // Every other move button fades and takes no taps; a second click is lost.
    SkinButton *nextWeek = button(PostponeRow::Day, 3);
    EXPECT_FALSE(nextWeek->isEnabled());
    EXPECT_TRUE(tomorrow->isEnabled());
    step(PostponeFirstPage::kFadeSeconds * 1000 + 10);
    EXPECT_DOUBLE_EQ(ViewLayer::of(nextWeek)->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(ViewLayer::of(tomorrow)->opacity(), 1.0);
    mouse.tap(tomorrow, tomorrow->rect().center());

    // The move, then the backdrop goes and the panel drops out shrinking.
    step(200);
    EXPECT_TRUE(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).isEmpty());
    ASSERT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 21)).size(), 1);
    EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 21)).first().startDate(), on(21, 12, 30));
    EXPECT_FALSE(currentStore()->hasStagedChanges()) << "committed";
    EXPECT_EQ(flaggedDays(), (QList<int>{0, 1}));
    step(PostponeMenuFrame::kBackdropOutSeconds * 1000 + 20);
    EXPECT_LT(ViewLayer::of(menu->btnBack())->opacity(), 0.01);
    step(400);
    EXPECT_GT(menu->view()->y(), 100) << "on its way down";
    EXPECT_LT(ViewLayer::of(menu->view())->scaleX(), 0.9);
    ASSERT_TRUE(stepUntilClosed());
    EXPECT_FALSE(host.isShownEventMoveView);
    EXPECT_EQ(host.calls.last(), QStringLiteral("autoWaitView"));
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu->view())->scaleX(), 1.0);
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_MOVE)}) << "one move";

    // The event now shows on tomorrow's tab, not today's.
    PlovikViewController *tomorrowList = openDay(1);
    EXPECT_EQ(rowTitles(tomorrowList, 1), QStringList{"Dentist"});
    reload(list);
    EXPECT_TRUE(rowTitles(list, 1).isEmpty());
}

TEST_F(PostponeMenu, CopyModeKeepsTheEventAndMakesOneStarredUntickedCopyEvenOnADoubleClick)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    ASSERT_NO_FATAL_FAILURE(starAndTick(dentist));
    PlovikViewController *list = openDay(0);
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    EXPECT_FALSE(menu->flgCopyCheck()) << "off at every opening";
    EXPECT_EQ(page().btnCopyCheck()->image().name, QStringLiteral("checkbox_off.png"));

    click(page().btnCopyTitle());
    EXPECT_TRUE(menu->flgCopyCheck());
    EXPECT_EQ(page().btnCopyCheck()->image().name, QStringLiteral("checkbox_on.png"));
    step(120);
    EXPECT_EQ(page().btnCopyTitle()->titleColor(), StyleManager::sharedManager().enk_fontColor());

    SkinButton *tomorrow = button(PostponeRow::Day, 2);
    click(tomorrow);
    click(tomorrow);
    ASSERT_TRUE(stepUntilClosed());

    const QList<CalendarEvent> today = storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20));
    ASSERT_EQ(today.size(), 1) << "the event keeps its date";
    EXPECT_TRUE(manager()->getStarWithEvent(today.first()));
    EXPECT_TRUE(manager()->getCheckWithEvent(today.first(), on(20, 12, 30)));
    const QList<CalendarEvent> copies = storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 21));
    ASSERT_EQ(copies.size(), 1) << "one copy";
    EXPECT_NE(copies.first().eventIdentifier(), today.first().eventIdentifier());
    EXPECT_TRUE(manager()->getStarWithEvent(copies.first()));
    EXPECT_FALSE(manager()->getCheckWithEvent(copies.first(), on(21, 12, 30)));
    EXPECT_FALSE(manager()->isChanged()) << "the copy's star is saved";

    // The next opening starts without copy mode.
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    EXPECT_FALSE(menu->flgCopyCheck());
    EXPECT_EQ(page().btnCopyCheck()->image().name, QStringLiteral("checkbox_off.png"));
    step(120);
    EXPECT_NE(page().btnCopyTitle()->titleColor(), StyleManager::sharedManager().enk_fontColor());
}

TEST_F(PostponeMenu, CopyModeOnAnUnstarredEventMakesAnUnstarredCopy)
{
    addTimed(QStringLiteral("Lunch"), on(20, 13));
    ASSERT_NO_FATAL_FAILURE(openOn(openDay(0)));
    click(page().btnCopyTitle());
    ASSERT_TRUE(menu->flgCopyCheck());
    click(button(PostponeRow::Day, 2));
    ASSERT_TRUE(stepUntilClosed());

    const QList<CalendarEvent> today = storedOn(QStringLiteral("Lunch"), QDate(2024, 3, 20));
    const QList<CalendarEvent> copies = storedOn(QStringLiteral("Lunch"), QDate(2024, 3, 21));
    ASSERT_EQ(today.size(), 1);
    ASSERT_EQ(copies.size(), 1) << "one copy";
    EXPECT_FALSE(manager()->getStarWithEvent(today.first()));
    EXPECT_FALSE(manager()->getStarWithEvent(copies.first())) << "the copy takes no star the event lacks";
}

TEST_F(PostponeMenu, FourARowShowsAfterTheMenuIsMadeAgainWithTheSmallButtons)
{
    addTimed(QStringLiteral("Dentist"), on(22, 12));
    PlovikViewController *list = openDay(2);
    // A menu built (opened once) before the change keeps three a row: no
    // fourth button, and a click where it would be moves nothing.
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    menu->tapCancel();
    ASSERT_TRUE(stepUntilClosed());
    setSetting(SettingsKeys::USERDEF_ZURASI_HIDUKE4, 3);
    setSetting(SettingsKeys::USERDEF_ZURASI_TIME4, 48);
    setSetting(SettingsKeys::USERDEF_ZURASI_ROWS, 4);

    ASSERT_NO_FATAL_FAILURE(openOn(list));
    for (int row = 0; row < 3; ++row) {
        SkinButton *fourth = button(PostponeRow(row), 4);
        EXPECT_FALSE(fourth->isVisible());
        EXPECT_FALSE(fourth->isEnabled());
        EXPECT_EQ(button(PostponeRow(row), 1)->width(), 80);
    }
    menu->tapCancel();
    ASSERT_TRUE(stepUntilClosed());

    reCreateEventMoveView();
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    const StyleManager &style = StyleManager::sharedManager();
    for (int r = 0; r < 3; ++r) {
        for (int tag = 1; tag <= 4; ++tag) {
            SkinButton *b = button(PostponeRow(r), tag);
            EXPECT_TRUE(b->isVisible());
            EXPECT_EQ(b->geometry(), QRect((tag - 1) * 65, 2, 65, 35));
            EXPECT_EQ(b->font().pixelSize(), style.enk_btn1p_fontWithMini(true).font().pixelSize());
            EXPECT_TRUE(b->titleFits()) << b->text().toStdString();
        }
    }
    EXPECT_EQ(button(PostponeRow::Time, 4)->backgroundImage().name, style.enk_bluebtnWithMini(true).name);
    EXPECT_EQ(button(PostponeRow::Band, 4)->text(), QStringLiteral("Night"));
    // The event lies two days ahead: no button of that code.
    EXPECT_TRUE(button(PostponeRow::Day, 4)->isEnabled());

    click(button(PostponeRow::Day, 4));
    ASSERT_TRUE(stepUntilClosed());
    ASSERT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 23)).size(), 1);
    EXPECT_EQ(flaggedDays(), (QList<int>{2, 3}));
}

TEST_F(PostponeMenu, EachStoredValueShowsOnTheMenuOpenedAfterIt)
{
    struct Case
    {
        QString key;
        qint64 value;
        bool fourARow; // set before, and kept, for the fourth buttons
        bool allDay;
        const char *what;
        std::function<bool()> shows;
    };
    const Case cases[] = {
        {SettingsKeys::USERDEF_ZURASI_HIDUKE2, 3, false, false, "day button 2 in three days",
         [this] { return button(PostponeRow::Day, 2)->text() == QStringLiteral("In 3 days"); }},
        {SettingsKeys::USERDEF_ZURASI_HIDUKE4, 19, true, false, "day button 4 a random day next month",
         [this] { return button(PostponeRow::Day, 4)->text() == QStringLiteral("Random day next month"); }},
        {SettingsKeys::USERDEF_ZURASI_TIME4, 48, true, false, "time button 4 a day later",
         [this] { return button(PostponeRow::Time, 4)->text() == QStringLiteral("24 hr"); }},
        {SettingsKeys::USERDEF_ZURASI_ROWS, 4, false, false, "four buttons a row",
         [this] {
             return button(PostponeRow::Band, 4)->isVisible() && button(PostponeRow::Day, 1)->width() == 65;
         }},
        {SettingsKeys::USERDEF_ALL_TIMEBTN, 1, false, true, "the time rows for an all-day event",
         [this] {
             return page().row(PostponeRow::Time)->isVisible() && page().row(PostponeRow::Band)->isVisible();
         }},
        {SettingsKeys::USERDEF_VRL_LINK_ON, 2, false, false, "the link button",
         [this] { return page().btnVrlLink()->isVisible() && !page().imgFukiDmy()->isVisible(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearDay();
        if (c.allDay)
            addAllDay(QStringLiteral("Garbage day"), QDate(2024, 3, 21));
        else
            addTimed(QStringLiteral("Dentist"), on(21, 12));
        setSetting(SettingsKeys::USERDEF_ZURASI_ROWS, c.fourARow ? 4 : 3);
        for (const qint64 value : {qint64(0), c.value}) {
            setSetting(c.key, value);
            reCreateEventMoveView();
            ASSERT_NO_FATAL_FAILURE(openOn(dayList(1), c.allDay ? kFirstAllDay : kFirstTimed));
            EXPECT_EQ(c.shows(), value != 0) << "stored " << value;
            menu->tapCancel();
            ASSERT_TRUE(stepUntilClosed());
        }
        setSetting(c.key, 0);
    }
    setSetting(SettingsKeys::USERDEF_ZURASI_HIDUKE2, 1);
    setSetting(SettingsKeys::USERDEF_ZURASI_ROWS, 3);
}

TEST_F(PostponeMenu, AnAllDayEventShowsTheTimeRowsOnlyWhenAskedAndATimeMoveMakesItTimed)
{
    setSetting(SettingsKeys::SETTINGS_DEFAULT_LENGTH, 4);
    addAllDay(QStringLiteral("Garbage day"), QDate(2024, 3, 20));
    PlovikViewController *list = openDay(0);
    ASSERT_NO_FATAL_FAILURE(openOn(list, kFirstAllDay));
    EXPECT_TRUE(page().row(PostponeRow::Day)->isVisible());
    EXPECT_FALSE(page().row(PostponeRow::Time)->isVisible());
    EXPECT_FALSE(page().row(PostponeRow::Band)->isVisible());
    EXPECT_EQ(page().lblTime()->text(), QStringLiteral("AllDay"));
    menu->tapCancel();
    ASSERT_TRUE(stepUntilClosed());

    setSetting(SettingsKeys::USERDEF_ALL_TIMEBTN, 1);
    ASSERT_NO_FATAL_FAILURE(openOn(list, kFirstAllDay));
    ASSERT_TRUE(page().row(PostponeRow::Time)->isVisible());
    EXPECT_TRUE(page().row(PostponeRow::Band)->isVisible());
    setNow(on(20, 10));
    click(button(PostponeRow::Time, 1));
    ASSERT_TRUE(stepUntilClosed());
    const QList<CalendarEvent> moved = storedOn(QStringLiteral("Garbage day"), QDate(2024, 3, 20));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_FALSE(moved.first().isAllDay());
    EXPECT_EQ(moved.first().startDate(), on(20, 11));
    EXPECT_EQ(moved.first().endDate(), on(20, 12)) << "the default length";
}

TEST_F(PostponeMenu, ReadOnlySubscribedAndBirthdayCalendarsShowNoMovesAndAWeekdayPageWithOnlyTheWayBack)
{
    disk->addCalendar(EventCalendar(QStringLiteral("feed"), QStringLiteral("Feed"), true, {}, QStringLiteral("Web"),
                                    EventCalendar::Subscription));
    disk->addCalendar(EventCalendar(QStringLiteral("birthdays"), QStringLiteral("Birthdays"), true, {},
                                    QStringLiteral("Contacts"), EventCalendar::Birthday));
    settings()->userDefault()->setValue(SettingsKeys::choiceCalendarName,
                                        QStringList{"home", "work", "feed", "birthdays"});
    manager()->resetSelectedCalList();
    for (const char *calendar : {"work", "feed", "birthdays"}) {
        SCOPED_TRACE(calendar);
        clearDay();
        disk->setCalendarWritable(QStringLiteral("work"), true);
        addTimed(QStringLiteral("Fixed"), on(20, 15), 60, QString::fromLatin1(calendar));
        disk->setCalendarWritable(QStringLiteral("work"), false);
        PlovikViewController *list = dayList(0);
        ASSERT_NO_FATAL_FAILURE(openOn(list));

        EXPECT_EQ(page().lbltitle()->text(), QStringLiteral("Fixed"));
        EXPECT_FALSE(page().lbldate()->text().isEmpty());
        EXPECT_FALSE(page().lblTime()->text().isEmpty());
        EXPECT_FALSE(page().lblBetu()->isVisible());
        for (SkinButton *b : page().moveButtons())
            EXPECT_FALSE(b->isVisible());

        click(page().btnMiniFow());
        step(PostponeWeekdayPage::kSlideSeconds * 1000 + 50);
        ASSERT_TRUE(menu->flgSecViewActive());
        for (SkinButton *b : menu->secView()->buttons()) {
            if (b == menu->secView()->btnMiniBack()) {
                EXPECT_TRUE(b->isEnabled());
                EXPECT_DOUBLE_EQ(ViewLayer::of(b)->opacity(), 1.0);
            } else {
                EXPECT_FALSE(b->isEnabled());
                EXPECT_DOUBLE_EQ(ViewLayer::of(b)->opacity(), 0.0);
            }
        }
        click(menu->secView()->btnMiniBack());
        step(PostponeWeekdayPage::kSlideSeconds * 1000 + 50);
        EXPECT_FALSE(menu->flgSecViewActive());
        menu->tapCancel();
        ASSERT_TRUE(stepUntilClosed());
        EXPECT_TRUE(shell->reloadFlags().empty());
    }
}

TEST_F(PostponeMenu, ADownSwipeOrEscapeClosesItAsDoesADayTabAndReopenedEveryButtonWorks)
{
    addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    PlovikViewController *list = openDay(0);

    ASSERT_NO_FATAL_FAILURE(openOn(list));
    flick(0, 120);
    ASSERT_TRUE(stepUntilClosed());
    EXPECT_FALSE(host.isShownEventMoveView);

    ASSERT_NO_FATAL_FAILURE(openOn(list));
    ASSERT_TRUE(menu->view()->hasFocus());
    QTest::keyClick(menu->view(), Qt::Key_Escape);
    ASSERT_TRUE(stepUntilClosed());

    // Neither closes the date page.
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    click(page().btnMiniFow());
    step(600);
    click(menu->secView()->btnCngDate());
    step(900);
    ASSERT_TRUE(menu->flgTrdViewActive());
    QTest::keyClick(menu->view(), Qt::Key_Escape);
    mouse.drag(menu->trdView(), {187, 60}, {187, 200}, 5, 16);
    step(1500);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(menu->flgTrdViewActive());

    // Another day tab: the application delegate closes it behind the hidden list.
    list->window()->hide();
    host.setIsShownEventMoveView(false);
    menu->tapCancel();
    EXPECT_FALSE(isOpen()) << "out of sight, at once";
    EXPECT_FALSE(menu->flgTrdViewActive());
    EXPECT_FALSE(menu->flgSecViewActive());
    list->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));

    // Reopened: the first page, every button alive.
    ASSERT_NO_FATAL_FAILURE(openOn(list));
    EXPECT_FALSE(menu->flgSecViewActive());
    EXPECT_FALSE(menu->trdView()->isVisible() && menu->trdView()->geometry().intersects(menu->view()->rect()));
    for (SkinButton *b : page().moveButtons()) {
        if (b->isVisible() && b != button(PostponeRow::Day, 1)) {
            EXPECT_TRUE(b->isEnabled());
            EXPECT_DOUBLE_EQ(ViewLayer::of(b)->opacity(), 1.0);
        }
    }
    click(button(PostponeRow::Band, 3));
    ASSERT_TRUE(stepUntilClosed());
    ASSERT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).size(), 1);
    EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).first().startDate(), on(20, 20));
}

TEST_F(PostponeMenu, ARefusedSaveShowsTheErrorClosesTheMenuAndKeepsTheMarksOnTheOldStart)
{
    struct Case
    {
        const char *name;
        std::function<void(const CalendarEvent &)> meanwhile;
        bool gone;
    };
    const Case cases[] = {
        {"calendar made read-only", [this](const CalendarEvent &) { disk->setCalendarWritable("home", false); }, false},
        {"file gone",
         [this](const CalendarEvent &) {
             for (const auto &key : disk->series().keys())
                 disk->eraseSeries(key);
         },
         true},
        {"commit refused",
         [this](const CalendarEvent &) { currentStore()->failNextCommit(StoreError::make(StoreError::StaleData)); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearDay();
        disk->setCalendarWritable("home", true);
        const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
        ASSERT_NO_FATAL_FAILURE(starAndTick(dentist));
        ASSERT_NO_FATAL_FAILURE(openOn(dayList(0)));

        c.meanwhile(dentist);
        click(button(PostponeRow::Day, 2));
        ASSERT_TRUE(stepUntilClosed());
        EXPECT_FALSE(host.isShownEventMoveView);
        EXPECT_FALSE(shell->banners().isEmpty()) << "the user is told";
        EXPECT_TRUE(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 21)).isEmpty()) << "never made anew";
        EXPECT_EQ(storedOn(QStringLiteral("Dentist"), QDate(2024, 3, 20)).size(), c.gone ? 0 : 1);
        EXPECT_TRUE(manager()->getStarWithEvent(dentist));
        EXPECT_TRUE(manager()->getCheckWithEvent(dentist, on(20, 12, 30)));
        CalendarEvent tomorrow = dentist;
        tomorrow.setStartDate(on(21, 12, 30));
        tomorrow.setEndDate(on(21, 13, 30));
        EXPECT_FALSE(manager()->getStarWithEvent(tomorrow));
    }
}

} // namespace
