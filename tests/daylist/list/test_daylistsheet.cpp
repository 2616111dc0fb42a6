// Pictures of today's list for review, in two skins, English and Japanese:
// <build>/gallery/daylist_<skin>_<en|ja>.png and daylist_sheet.png. The list
// is the real screen on the fake store; its texts must read whole and apart
// (gallery::checkTexts). A second sheet,
// daylist_rows_sheet.png, shows rows in the middle of each of their four
// swipes and the question before an invitation is deleted.

#include "daylist/list/plovikviewcontroller.h"

#include "core/store/eventalarm.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/header/daytopbar.h"
#include "daylist/rows/rowactions.h"
#include "daylist/rows/swipestates.h"
#include "tests/daylist/daylistfixture.h"
#include "tests/support/gallerysheet.h"
#include "tests/support/steppedtime.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/overlays/noticestrip.h"
#include "toolkit/sheets/sheetview.h"

#include <QPushButton>

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Tuesday 15 December 2026: a two-digit month and day, the longest dates.
QDateTime today(int h, int mi = 0)
{
    // Every event, the clock and the expected rows sit on this one day; only the hour and minute
    // vary, so today(10, 30) is 10:30 that Tuesday, the meeting's start.
    return at(2026, 12, 15, h, mi);
}

// The titles for one sample day, one field per event that addDay creates; dentistNote is not an
// event but the note set on the dentist event.
struct SampleDay
{
    QString garbage, holidays, bank, dentist, dentistNote, meeting, lunch, milk, run, book;
};

// Both languages give the same fields in the same order, so addDay builds the same day shape from
// either; the meeting title is far longer than the rest, which gives its row's name label the most
// text to lay out.
SampleDay sample(bool ja)
{
    if (ja)
        return {QStringLiteral("燃えるゴミの日"), QStringLiteral("春休み"), QStringLiteral("銀行に電話"),
                QStringLiteral("歯医者（駅前クリニック）"), QStringLiteral("保険証を持っていく"),
                QStringLiteral("チームミーティング：四半期の振り返りと来期の計画について全員で話し合う"),
                QStringLiteral("佐藤さんとランチ"), QStringLiteral("牛乳とパンを買う"), QStringLiteral("ジムで1時間走る"),
                QStringLiteral("読書")};
    return {QStringLiteral("Garbage day"), QStringLiteral("Spring holidays"), QStringLiteral("Call the bank"),
            QStringLiteral("Dentist (station clinic)"), QStringLiteral("Bring the insurance card"),
            QStringLiteral("Team meeting: quarterly review and planning for the next quarter with everyone"),
            QStringLiteral("Lunch with Sato"), QStringLiteral("Buy milk and bread"), QStringLiteral("Run for an hour"),
            QStringLiteral("Read a book")};
}

// Fixture helpers used in this order: freshDay fills the store, showToday opens and checks the
// list, snapshot draws it, and saveSheet tiles the drawings.
class DayListSheet : public DayListTest
{
protected:
    // Events are added one by one, and change() is applied only to events that addTimed has
    // already returned, since it edits an existing event.
    void addDay(const SampleDay &s)
    {
        addAllDay(s.garbage, today(0).date());
        // A "work" event running from midnight today to 23:59:59 on the 17th, so it covers today
        // and the two days after.
        setup->addEvent(QStringLiteral("work"), s.holidays, today(0), at(2026, 12, 17, 23, 59, 59), true);
        // Ticks the bank call as soon as it is added, passing 12:00 as the second argument, so one
        // row shows in its ticked state.
        manager()->setCheckWithEvent(addTimed(s.bank, today(8), 30), today(12));
        const CalendarEvent dentist = addTimed(s.dentist, today(9));
        // Only the dentist row gets a note, so one row shows a note line under its title.
        change(dentist, [&](CalendarEvent &e) { e.setNotes(s.dentistNote); });
        const CalendarEvent meeting = addTimed(s.meeting, today(10, 30), 90, QStringLiteral("work"));
        // A relative offset of -600 puts the alarm before the meeting's start, so one row carries
        // an alarm.
        change(meeting, [](CalendarEvent &e) { e.addAlarm(EventAlarm::alarmWithRelativeOffset(-600)); });
        // Stars the lunch row, so one star shows filled among the others.
        manager()->setStarWithEvent(addTimed(s.lunch, today(13)));
        addTimed(s.milk, today(15), 30, QStringLiteral("work"));
        addTimed(s.run, today(18, 30));
        addTimed(s.book, today(21));
    }

    // Only the sample day of the language: each language has its own events.
    void freshDay(bool ja)
    {
        // The clock stands at 10:00 while the day is filled, so the 8:00 and 9:00 rows lie in the
        // past and the 10:30 meeting is the next to start.
        clock->set(today(10));
        // Erases every stored series, so the other language's titles do not stay beside this
        // language's events.
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        // The ticks are cleared too. This ASSERT is inside a void helper, so on failure gtest
        // returns from freshDay only, not from the test.
        ASSERT_EQ(manager()->resetCheck(), EventManager::Outcome::Done);
        addDay(sample(ja));
    }

    // Today's list in a skin and language, loaded and faded in; with the
    // row actions when asked.
    PlovikViewController *showToday(qint64 skin, bool ja, bool withRows = false)
    {
        // Skin, language and region change together, so dates are formatted in the region that
        // matches the language shown.
        setSkin(skin);
        setLanguage(ja ? QStringLiteral("ja") : QStringLiteral("en"));
        setRegion(ja ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
        // USERDEF_SETTINGS_LISTNOTE is 1 only for skin 57, so the two skins also differ in this
        // setting.
        setInt("USERDEF_SETTINGS_LISTNOTE", skin == 57 ? 1 : 0);
        PlovikViewController *list = showList(0);
        // The handler is set before load(), so the rows filled during loading already have it in
        // place.
        if (withRows)
            list->setRowActionHandler(std::make_unique<RowActions>(list->rowList(), list->appdel()));
        load(list);
        // The first showing fades the list in (on Qt's animation clock).
        EXPECT_TRUE(testenv::pumpUntil([list] {
            // existing() gives null when no layer was ever made, and that counts as already faded
            // in.
            const ViewLayer *layer = ViewLayer::existing(list->myTableView());
            return !layer || layer->presentedOpacity() == 1.0;
        }));
        // Lets pending work finish before the labels are measured.
        testenv::pumpTurns();
        checkTextsFit(list);
        return list;
    }

    // The window drawn at twice its size; its texts checked unless rows are
    // held mid-swipe, where texts slide out of their rows on purpose.
    static QImage snapshot(PlovikViewController *list, bool checkTexts = true)
    {
        // Callers pass checkTexts false only while rows are held mid-swipe.
        QWidget *window = list->window();
        if (checkTexts)
            gallery::checkTexts(window);
        // The image is twice the window's size with a device pixel ratio of 2, so render() paints
        // in logical points at double resolution. A new QImage holds undefined pixels, so the
        // white fill stands behind any part the window leaves transparent.
        QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        window->render(&image);
        return image;
    }

    // Removes the list from host.tabs after drawing, so the next skin or language opens a new list
    // and does not reuse this one.
    QImage picture(qint64 skin, bool ja)
    {
        PlovikViewController *list = showToday(skin, ja);
        const QImage image = snapshot(list);
        host.tabs.removeAll(list);
        return image;
    }

    // Every picture is laid out at the pitch of the first one's logical size plus a 10-point gap.
    // For 8 pictures in 4 columns, rows = (8 + 3) / 4 = 2, and the sheet is 4w + 30 by 2h + 10
    // points, doubled in pixels for the ratio of 2.
    static void saveSheet(const QList<QImage> &pictures, int columns, const QString &path)
    {
        const QSize cell = pictures.first().deviceIndependentSize().toSize();
        const int rows = int((pictures.size() + columns - 1) / columns);
        QImage sheet(QSize(cell.width() * columns + 10 * (columns - 1), cell.height() * rows + 10 * (rows - 1)) * 2,
                     QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(2);
        // The light grey fill is the colour that shows in the 10-point gaps between pictures.
        sheet.fill(QColor(0xe8, 0xe8, 0xe8));
        QPainter board(&sheet);
        for (int i = 0; i < pictures.size(); ++i)
            board.drawImage(QPoint((i % columns) * (cell.width() + 10), (i / columns) * (cell.height() + 10)),
                            pictures[i]);
        // The painter is ended before saving, so every drawImage is complete in the sheet when it
        // is written.
        board.end();
        EXPECT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
    }

    // The three date labels and the section header must not be truncated. A row's name only has to
    // show at least one line, so a wrapped or shortened long title still passes.
    static void checkTextsFit(PlovikViewController *list)
    {
        const DayTopBar *bar = list->topBar();
        for (const TextLabel *label : {bar->lblDispDate(), bar->lblDispDateWeek(), bar->lblDispDateYearMonth()})
            EXPECT_FALSE(label->isTruncated()) << label->text().toStdString();
        ASSERT_NE(list->lblSecHdrText(), nullptr);
        EXPECT_FALSE(list->lblSecHdrText()->text().isEmpty());
        EXPECT_FALSE(list->lblSecHdrText()->isTruncated()) << list->lblSecHdrText()->text().toStdString();
        // Only visible rows are checked; each one must be a RootViewCell, and the ASSERT returns
        // from this helper when one is not.
        for (ListRow *row : list->myTableView()->visibleRows()) {
            const auto *cell = qobject_cast<RootViewCell *>(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_FALSE(cell->lblDate()->isTruncated()) << cell->lblDate()->text().toStdString();
            EXPECT_GE(cell->lblName()->visibleLines().size(), 1);
        }
    }
};

// English comes first, then Japanese, each in skin 0 and then skin 57, giving four pictures (for
// example daylist_57_ja.png) in that order, and one row of four on the sheet.
TEST_F(DayListSheet, TodayInTwoSkinsInEnglishAndJapanese)
{
    const QDir out(QStringLiteral(PLOVIK_GALLERY_DIR));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    // These settings are set once, before any list opens, so all four pictures share them.
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    setInt("USERDEF_SETTINGS_CALNODISP", 1);

    QList<QImage> pictures;
    for (bool ja : {false, true}) {
        // The store is refilled once per language; both skins then show the same events.
        freshDay(ja);
        for (qint64 skin : {0, 57}) {
            const QImage image = picture(skin, ja);
            const QString name = QStringLiteral("daylist_%1_%2.png").arg(skin).arg(ja ? "ja" : "en");
            EXPECT_TRUE(image.save(out.filePath(name), "PNG")) << name.toStdString();
            pictures.append(image);
        }
    }

    saveSheet(pictures, 4, out.filePath(QStringLiteral("daylist_sheet.png")));
}

// A tip under the rows, as the start shows one: the date, the rows and the
// quick bar stay whole and in reach (daylist_tip_sheet.png).
TEST_F(DayListSheet, ATipUnderTheRows)
{
    // The same four cases as above, each with a notice shown over the list.
    const QDir out(QStringLiteral(PLOVIK_GALLERY_DIR));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    QList<QImage> pictures;
    for (bool ja : {false, true}) {
        freshDay(ja);
        for (qint64 skin : {0, 57}) {
            SCOPED_TRACE(skin);
            PlovikViewController *list = showToday(skin, ja);
            // The two L() keys give the notice's title and message in the current language.
            NoticeStrip *tip = list->showNotice(L(QStringLiteral("info")), L(QStringLiteral("UP_1_0_22_A_MESSAGE")), 0);
            testenv::pumpTurns();
            // The notice's rectangle is mapped into the list's coordinates and then compared with
            // the top bar and the table, so the notice overlaps neither of them.
            const QRect room(tip->mapTo(list, QPoint(0, 0)), tip->size());
            EXPECT_FALSE(room.intersects(list->topBar()->geometry()));
            EXPECT_FALSE(room.intersects(list->myTableView()->geometry()));
            checkTextsFit(list);
            pictures.append(snapshot(list));
            host.tabs.removeAll(list);
        }
    }
    saveSheet(pictures, 4, out.filePath(QStringLiteral("daylist_tip_sheet.png")));
}

// Rows in the middle of their swipes (tick, delete, postpone, hand-over) and
// the question before an invitation is deleted, in two skins and languages.
TEST_F(DayListSheet, RowsMidSwipeAndTheDeleteQuestion)
{
    const QDir out(QStringLiteral(PLOVIK_GALLERY_DIR));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    setInt("USERDEF_VRL_LINK_ON", 1);

    QList<QImage> swipes;
    QList<QImage> questions;
    for (bool ja : {false, true}) {
        freshDay(ja);
        // An event with attendees is written straight into the store at 16:00–17:00 today.
        // Deleting it must bring up the DELETE_CONF_hasAttendees question checked below.
        FakeSeries invitation;
        invitation.calendarIdentifier = QStringLiteral("work");
        invitation.uid = QStringLiteral("board");
        // The master event is built on the fixture's store and put in the fixture's work calendar,
        // matching the series' calendarIdentifier.
        CalendarEvent master = CalendarEvent::eventWithEventStore(*setup);
        master.setCalendar(work);
        master.setTitle(ja ? QStringLiteral("取締役会（招待）") : QStringLiteral("Board meeting (invitation)"));
        master.setStartDate(today(16));
        master.setEndDate(today(17));
        invitation.master = master;
        invitation.hasAttendees = true;
        disk->writeSeries(invitation);

        for (qint64 skin : {0, 57}) {
            SCOPED_TRACE(skin);
            PlovikViewController *list = showToday(skin, ja, true);
            // Started only after showToday has faded the list in, so the swipe animations and the
            // sheet's opening below move by the explicit time.advance steps.
            SteppedTime time(clock);
            time.start();

            // Four rows held in the middle of their swipes, as a finger holds them.
            const int w = list->myTableView()->viewport()->width();
            const struct
            {
                IndexPath path;
                qreal share;
                QColor band;
            } held[] = {{{1, 1}, 0.35, SwipeStates::kCheckColor},
                        {{1, 2}, 0.75, SwipeStates::kDeleteColor},
                        {{1, 3}, -0.4, SwipeStates::kPostponeColor},
                        {{1, 4}, -0.8, SwipeStates::kHandOverColor}};
            for (const auto &h : held) {
                // Rows 1 to 4 of section 1 must be swipeable cells; a null row means the layout of
                // the sample day has changed.
                auto *row = qobject_cast<DerurActionCell *>(rowAt(list, h.path));
                ASSERT_NE(row, nullptr);
                row->swipeBegan();
                row->swipeMoved(h.share * w, 0);
                EXPECT_EQ(row->swipeBandColor(), h.band);
                EXPECT_FALSE(row->swipeIcon().isNull());
                // The icon must stay inside its row even at the longest hold of 0.8 w.
                EXPECT_TRUE(QRectF(row->rect()).contains(row->swipeIconRect())) << "the icon lies within its row";
            }
            // Texts are not checked here because the held rows have slid their labels out of
            // place.
            const QImage swipe = snapshot(list, false);
            EXPECT_TRUE(swipe.save(out.filePath(QStringLiteral("daylist_swipe_%1_%2.png").arg(skin).arg(ja ? "ja" : "en")),
                                   "PNG"));
            swipes.append(swipe);
            // Filled again, the rows come back at rest without acting.
            list->myTableView()->reloadData();

            // The long swipe to the right on the invitation asks first.
            const QStringList titles = rowTitles(list, 1);
            // The invitation's row is found by its title, so the test does not depend on where
            // 16:00 falls among the sample rows.
            const int at = int(titles.indexOf(master.title()));
            ASSERT_GE(at, 0);
            // Scrolled to the middle without animation, so the row is on screen right away.
            // Subtracting the content offset turns the row's content y into a viewport y.
            list->myTableView()->scrollToRow({1, at}, SectionedList::ScrollPosition::Middle, false);
            const QRect r = list->myTableView()->rowRect({1, at});
            const int y = r.center().y() - list->myTableView()->contentOffset();
            // The press starts at x = 20 and moves in four equal steps to 20 + 0.8 w. For w = 375
            // the steps are 95, 170, 245 and 320, the long right swipe that deletes.
            mouse.press(list->myTableView()->viewport(), {20, y});
            for (int i = 1; i <= 4; ++i)
                mouse.moveTo({20 + int(0.8 * w) * i / 4, y}, 30);
            mouse.release(200);
            // Covers the 400 ms after the release and the sheet's own opening time, with 100 to
            // spare, before the sheet is looked up.
            time.advance(400 + SheetView::kOpenMs + 100);
            auto *question = list->window()->findChild<SheetView *>();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->request().message, L(QStringLiteral("DELETE_CONF_hasAttendees")));
            ASSERT_EQ(question->buttons().size(), 2);
            // Each button's bottom-right corner, mapped into the window, must lie inside the
            // window, so no button is pushed off screen.
            for (QPushButton *button : question->buttons()) {
                EXPECT_TRUE(QRect(QPoint(0, 0), list->window()->size())
                                .contains(button->mapTo(list->window(), button->rect().bottomRight())))
                    << "in reach";
            }
            const QImage asked = snapshot(list);
            EXPECT_TRUE(asked.save(out.filePath(QStringLiteral("daylist_delete_%1_%2.png").arg(skin).arg(ja ? "ja" : "en")),
                                   "PNG"));
            questions.append(asked);
            // Answering NO dismisses the question without deleting, so the next skin sees the same
            // rows.
            question->button(QStringLiteral("NO"))->click();
            time.advance(500);
            // end() is called until nothing blocks input any more, so blocks left open by the
            // swipe or the sheet do not carry into the next skin's list.
            while (InputBlocker::instance().isBlocking())
                InputBlocker::instance().end();
            host.tabs.removeAll(list);
            windows.clear();
        }
    }
    // The four swipe pictures come first and then the four questions, so with 4 columns the sheet
    // has swipes on its top row and questions below them.
    saveSheet(swipes + questions, 4, out.filePath(QStringLiteral("daylist_rows_sheet.png")));
}

} // namespace
