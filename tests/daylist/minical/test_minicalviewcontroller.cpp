/*
 * Tests the mini calendar grid through the MiniCalTest fixture: which days fill its cells, how
 * tall it is for each stored week count, the weekday header in both week starts and both
 * languages, and the colours and highlights of today, the selected day and holidays. Marks are fed
 * through setDotsWithOffset, directly or from a real CalendarDotsOperation on a fake store. They
 * are cached while the grid is closed and move with the days at midnight. Mouse taps check which
 * day opens and where a tap closes the grid.
 */
#include "tests/daylist/minical/minicaltestsupport.h"

#include "core/dayquery/calendardotsoperation.h"
#include "core/interfaces/plovikappdelegatedelegate.h"
#include "tests/core/dayquery/daysnapshotsupport.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/testenvironment.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/style/contrastratio.h"
#include "toolkit/style/stylemanager.h"

#include <QPainter>

namespace {

// Colours are given as fractions from 0 to 1.
QColor rgb(qreal r, qreal g, qreal b)
{
    return QColor::fromRgbF(r, g, b);
}

// The inks the grid is expected to use: dark grey for ordinary titles, red for Sundays and
// holidays, blue for Saturdays, and grey for the other weekday headers.
const QColor kDarkGrey = rgb(30 / 255.0, 30 / 255.0, 30 / 255.0);
const QColor kRed = rgb(0.85, 0, 0);
const QColor kBlue = rgb(0.14, 0.29, 0.6);
const QColor kGrey = rgb(0.49, 0.49, 0.49);

// The colour a label draws its text in.
QColor textColor(const QLabel *label)
{
    // The colour comes from the label's palette for its foreground role, which is the colour the
    // label paints its text with.
    return label->palette().color(label->foregroundRole());
}

} // namespace

// --- The days shown -------------------------------------------------------------------

TEST_F(MiniCalTest, WeeksFromSundayShowTheirDaysWithMonthAndDayOnTheFirstCellAndEachFirst)
{
    open();
    // Tag 97 is offset -3: the Sunday before Wednesday the 25th opens the grid. The last of 28
    // cells is 97 + 27 = 124.
    EXPECT_EQ(grid->bnt(0, 0)->tag(), 97) << "Sunday the 22nd";
    EXPECT_EQ(grid->bnt(0, 0)->title(), "3/22");
    EXPECT_EQ(grid->bnt(0, 0)->firstOfMonthHighlight(), nullptr) << "the first cell is no 1st";
    EXPECT_EQ(grid->bnt(0, 1)->title(), "23");
    EXPECT_EQ(day(7)->title(), "4/1");
    ASSERT_NE(day(7)->firstOfMonthHighlight(), nullptr);
    EXPECT_TRUE(day(7)->firstOfMonthHighlight()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(day(8)->title(), "2");
    EXPECT_EQ(day(8)->firstOfMonthHighlight(), nullptr);
    EXPECT_EQ(grid->bnt(3, 6)->tag(), 124) << "the last cell of four weeks";
    EXPECT_EQ(grid->bnt(3, 6)->title(), "18");

    // The highlight fades in over 0.9 s.
    const ViewLayer *fade = ViewLayer::existing(day(7)->firstOfMonthHighlight());
    ASSERT_NE(fade, nullptr);
    // Right after opening, the highlight is still transparent; one second later its 0.9 s fade is
    // done.
    EXPECT_NEAR(fade->opacity(), 0.0, 0.05);
    time.advanceSeconds(1.0);
    EXPECT_NEAR(fade->opacity(), 1.0, 0.01);
}

TEST_F(MiniCalTest, TheNumberOfWeeksComesFromTheSettingHeldToOneToEight)
{
    struct Case
    {
        qint64 stored;
        int weeks;
    };
    // The grid shows the stored value plus one, held to the range 1 to 8 weeks: 3 gives 4 weeks,
    // 25 gives 8, and 0 and -3 give 1.
    for (const Case &c : {Case{0, 1}, Case{3, 4}, Case{7, 8}, Case{25, 8}, Case{-3, 1}}) {
        setStoredWeeks(c.stored);
        grid->refreshBtns();
        for (int week = 0; week < MiniCalViewController::kWeeks; ++week)
            EXPECT_EQ(!grid->bnt(week, 0)->isHidden(), week < c.weeks) << "stored " << c.stored << ", week " << week;
        // The last shown cell's tag: for 4 weeks it is 100 - 3 + 28 - 1 = 124.
        EXPECT_EQ(grid->bnt(c.weeks - 1, 6)->tag(), 100 - 3 + 7 * c.weeks - 1) << "stored " << c.stored;
        // The grid's base ends below its last shown week.
        const QRect last = grid->bnt(c.weeks - 1, 6)->geometry();
        // The base must end less than 12 points below the last shown week.
        EXPECT_GE(grid->calBaseView()->height(), last.bottom() + 1);
        EXPECT_LT(grid->calBaseView()->height(), last.bottom() + 12);
    }
}

TEST_F(MiniCalTest, WeeksFromMondayAndTheWeekdayHeader)
{
    struct Case
    {
        const char *language;
        qint64 weekStart;
        int firstTag;
        QStringList header;
        QColor first, sixth, seventh;
    };
    // From Monday the grid opens on Monday the 23rd, tag 98. The header colours stay with the day
    // and not with the column: from Sunday, columns 5 and 6 are Friday (grey) and Saturday (blue);
    // from Monday, column 5 is Saturday and column 6 is Sunday (red).
    const Case cases[] = {
        {"en", 0, 97, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, kRed, kGrey, kBlue},
        {"en", 1, 98, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, kGrey, kBlue, kRed},
        {"ja", 0, 97, {"日", "月", "火", "水", "木", "金", "土"}, kRed, kGrey, kBlue},
        {"ja", 1, 98, {"月", "火", "水", "木", "金", "土", "日"}, kGrey, kBlue, kRed},
    };
    for (const Case &c : cases) {
        setLanguage(QString::fromLatin1(c.language));
        setWeekStart(c.weekStart);
        grid->refreshBtns();
        SCOPED_TRACE(std::string(c.language) + (c.weekStart ? " from Monday" : " from Sunday"));
        EXPECT_EQ(grid->bnt(0, 0)->tag(), c.firstTag);
        QStringList header;
        for (int column = 0; column < 7; ++column)
            header.append(grid->lblW(column)->text());
        EXPECT_EQ(header, c.header);
        EXPECT_EQ(textColor(grid->lblW(0)), c.first);
        EXPECT_EQ(textColor(grid->lblW(5)), c.sixth);
        EXPECT_EQ(textColor(grid->lblW(6)), c.seventh);
    }
}

// --- Highlights and colours --------------------------------------------------------------

TEST_F(MiniCalTest, TodayAndTheDayOfTheListInFrontAreHighlighted)
{
    StyleManager &style = StyleManager::sharedManager();
    struct Case
    {
        const char *what;
        std::optional<int> modal, current;
        int selected; // the day on the selection background, or 99 for none
    };
    // A modal list's day wins over the tab's day. When the tab shows today (offset 0) or is not a
    // day list, no other cell is selected; 99 lies outside the offsets checked, so it matches no
    // cell.
    const Case cases[] = {
        {"the selected tab's day", std::nullopt, 2, 2},
        {"the modal list's day, not the tab's", 5, 2, 5},
        {"today's tab: only today", std::nullopt, 0, 99},
        {"a tab that is no day list", std::nullopt, std::nullopt, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host.modal = c.modal;
        host.current = c.current;
        grid->refreshBtns();
        // Today keeps its own image and white text in every case, even when it is also the
        // selected day.
        EXPECT_EQ(day(0)->backgroundImage().name, style.minical_cell_today().name);
        EXPECT_EQ(textColor(day(0)->titleLabel()), QColor(Qt::white));
        EXPECT_EQ(textColor(day(0)->markLabel()), QColor(Qt::white)) << "the mark reads on the highlight too";
        // Offsets -3 to 24 cover all 28 cells of the four default weeks; today is skipped because
        // it is checked above.
        for (int offset = -3; offset < 25; ++offset) {
            if (offset == 0)
                continue;
            const bool selected = offset == c.selected;
            EXPECT_EQ(day(offset)->backgroundImage().name,
                      selected ? style.minical_cell_select().name : style.minical_cell_day().name)
                << offset;
            EXPECT_EQ(textColor(day(offset)->titleLabel()), selected ? QColor(Qt::white) : kDarkGrey) << offset;
            EXPECT_EQ(textColor(day(offset)->markLabel()), selected ? QColor(Qt::white) : kDarkGrey) << offset;
        }
    }
}

// Monday 28 April 2018: the Sunday before and the Monday are holidays, the
// first days of May hold three more, Saturday the 5th is one.
class MiniCalHolidayTest : public MiniCalTest
{
protected:
    MiniCalHolidayTest() : MiniCalTest(QDateTime(QDate(2018, 4, 30), QTime(9, 0))) {}
};

TEST_F(MiniCalHolidayTest, AJapaneseInterfaceColoursHolidaysAndWeekends)
{
    // Offsets from Monday 30 April: -1 Sunday 29th, 0 today (a holiday), 1
    // Tuesday, 3 to 5 holidays (5 a Saturday), 6 Sunday, 12 Saturday.
    host.current = 4;
    struct Expect
    {
        int offset;
        QColor ja;
    };
    const Expect cases[] = {
        {-1, kRed},                    // Sunday and holiday
        {0, rgb(1.0, 0.7, 0.2)},       // today, a holiday: on the highlight
        {1, kDarkGrey},                // an ordinary Tuesday
        {3, kRed},                     // a Thursday in the table
        {4, rgb(1.0, 0.7, 0.2)},       // the tab's day, a holiday
        {5, kRed},                     // a Saturday in the table is a holiday
        {12, kBlue},                   // an ordinary Saturday
        {13, kRed},                    // an ordinary Sunday
    };
    setLanguage(QStringLiteral("ja"));
    grid->refreshBtns();
    // In Japanese, holiday and weekend colours apply to titles; on a highlight, a holiday uses the
    // light orange ink instead of white.
    for (const Expect &e : cases)
        EXPECT_EQ(textColor(day(e.offset)->titleLabel()), e.ja) << "ja, offset " << e.offset;

    setLanguage(QStringLiteral("en"));
    grid->refreshBtns();
    // In English, no title is coloured: highlighted cells are white and every other cell is dark
    // grey, holidays included.
    for (const Expect &e : cases) {
        const bool highlighted = e.offset == 0 || e.offset == 4;
        EXPECT_EQ(textColor(day(e.offset)->titleLabel()), highlighted ? QColor(Qt::white) : kDarkGrey)
            << "en, offset " << e.offset;
    }
    EXPECT_EQ(textColor(grid->lblW(0)), kRed) << "the header is coloured in every language";
}

// Every title and mark colour the grid uses on a cell reads at 4.5:1 over
// that cell's image, in every skin.
TEST_F(MiniCalTest, TitlesAndMarksAreReadableOnEveryCellOfEverySkin)
{
    // The lighter holiday and Saturday inks are the ones used on the today and selected images.
    const QColor white(Qt::white);
    const QColor holidayOnHighlight = rgb(1.0, 0.7, 0.2);
    const QColor saturdayOnHighlight = rgb(0.6, 0.8, 1.0);
    for (qint64 skin : StyleManager::allStyleTypes()) {
        StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"), skin);
        const StyleManager &style = StyleManager::sharedManager();
        const struct
        {
            const char *cell;
            SkinImage image;
            QList<QColor> inks;
        } cells[] = {
            {"day", style.minical_cell_day(), {kDarkGrey, kRed, kBlue}},
            {"today", style.minical_cell_today(), {white, holidayOnHighlight, saturdayOnHighlight}},
            {"selected", style.minical_cell_select(), {white, holidayOnHighlight, saturdayOnHighlight}},
        };
        for (const auto &c : cells) {
            ASSERT_FALSE(c.image.isNull()) << c.cell;
            // Each cell image is painted at 45×45 points over the grid's base colour and then
            // sampled where the title and the mark are drawn; every ink of that cell must reach
            // 4.5:1 at each point.
            QImage drawn(45, 45, QImage::Format_ARGB32);
            drawn.fill(rgb(0.93, 0.93, 0.92)); // the grid's base
            {
                QPainter p(&drawn);
                c.image.paint(p, QRectF(0, 0, 45, 45));
            }
            // Where the title and the mark stand.
            for (const QPoint at : {QPoint(22, 16), QPoint(15, 16), QPoint(22, 36)}) {
                for (const QColor &ink : c.inks)
                    EXPECT_GE(ContrastRatio::of(ink, drawn.pixelColor(at)), 4.5)
                        << "skin " << skin << ", " << c.cell << " cell, ink " << ink.name().toStdString();
            }
        }
    }
}

// --- Marks ---------------------------------------------------------------------------------

TEST_F(MiniCalTest, MarksFromTheCountsAreKeptWhileTheGridIsClosed)
{
    struct Case
    {
        int cnt, uncomp;
        QString mark;
    };
    // Any open event gives ◉ ({2, 1} and {5, 5}), events that are all done give ○, and no events
    // give an empty mark. A later count for the same offset replaces the earlier one.
    const Case cases[] = {{2, 1, "◉"}, {2, 0, "○"}, {0, 0, ""}, {5, 5, "◉"}};
    for (const Case &c : cases) {
        grid->setDotsWithOffset(3, c.cnt, c.uncomp);
        EXPECT_EQ(grid->cachedMark(3), c.mark) << c.cnt << "/" << c.uncomp;
    }
    // An offset that never got a count has no cached mark at all, not an empty one.
    EXPECT_FALSE(grid->cachedMark(4).has_value());

    grid->setDotsWithOffset(3, 2, 1);
    grid->setDotsWithOffset(-3, 1, 0);
    grid->setDotsWithOffset(40, 1, 1); // beyond the grid: kept all the same
    // Opening applies the cached marks to the cells; offset 40 has no cell but keeps its cache.
    open();
    EXPECT_EQ(day(3)->markLabel()->text(), "◉");
    EXPECT_EQ(day(-3)->markLabel()->text(), "○");
    EXPECT_EQ(day(4)->markLabel()->text(), "");
    EXPECT_EQ(grid->cachedMark(40), "◉");

    // A count arriving while the grid is open shows at once.
    grid->setDotsWithOffset(4, 3, 0);
    EXPECT_EQ(day(4)->markLabel()->text(), "○");
    // The mark sits in a 12-point band, 30 points from the top of its 45-point-wide cell.
    EXPECT_EQ(day(4)->markLabel()->geometry(), QRect(0, 30, 45, 12));
}

TEST_F(MiniCalTest, TitlesAndMarksTakeTheAlphaTheHostGives)
{
    open();
    // Checked in column 3 of every week, including hidden weeks.
    grid->allBtnsSetAlpha(0);
    for (int week = 0; week < MiniCalViewController::kWeeks; ++week) {
        EXPECT_EQ(ViewLayer::of(grid->bnt(week, 3)->titleLabel())->opacity(), 0.0);
        EXPECT_EQ(ViewLayer::of(grid->bnt(week, 3)->markLabel())->opacity(), 0.0);
    }
    grid->allBtnsAnimateAlpha(1, 0.9);
    // Halfway through the 0.9 s fade the opacity is strictly between its ends; after 0.95 s in
    // total it is exactly 1.
    time.advanceSeconds(0.45);
    const qreal halfway = ViewLayer::of(day(0)->titleLabel())->opacity();
    EXPECT_GT(halfway, 0.1);
    EXPECT_LT(halfway, 0.9);
    time.advanceSeconds(0.5);
    EXPECT_EQ(ViewLayer::of(day(0)->titleLabel())->opacity(), 1.0);
    EXPECT_EQ(ViewLayer::of(day(0)->markLabel())->opacity(), 1.0);
}

// The marks follow the day mark counter, ticks included.
TEST_F(MiniCalTest, MarksFollowTheCounterAsEventsAreTicked)
{
    // Both events are on Friday the 27th, offset 2 from Wednesday the 25th; offset 3 has none.
    FakeEventStore store;
    const EventCalendar home = store.addCalendar("home", "Home");
    const CalendarEvent a = store.addEvent("home", "a", QDateTime(QDate(2026, 3, 27), QTime(9, 0)),
                                           QDateTime(QDate(2026, 3, 27), QTime(10, 0)));
    const CalendarEvent b = store.addEvent("home", "b", QDateTime(QDate(2026, 3, 27), QTime(11, 0)),
                                           QDateTime(QDate(2026, 3, 27), QTime(12, 0)));
    KeyTable checks;

    // Hands each count to the grid, as the application delegate does.
    struct Forward : PlovikAppDelegateDelegate
    {
        explicit Forward(MiniCalViewController *grid) : grid(grid) {}
        void finishRefreshArrayData(EventRenewOperation &) override {}
        void finishRefreshCalDot(int dayOffset, int tontalCnt, int uncompCnt) override
        {
            grid->setDotsWithOffset(dayOffset, tontalCnt, uncompCnt);
        }
        MiniCalViewController *grid;
    };
    auto forward = std::make_shared<Forward>(grid);
    SerialQueue queue(QStringLiteral("loader"));
    // Runs one real CalendarDotsOperation for a single day offset, reading occurrences from the
    // fake store together with the current ticks, and waits for the queue to drain. Its result
    // reaches the grid through Forward.
    auto count = [&](int dayOffset) {
        auto operation =
            std::static_pointer_cast<CalendarDotsOperation>(CalendarDotsOperation::forDays({dayOffset}, forward));
        operation->setSnapshotSource([&](int offset) { return daytest::occurrencesOf(store, {home}, offset, 2, checks); });
        queue.addOperation(operation);
        ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    };
    auto tick = [&](const CalendarEvent &event) { daytest::tick(checks, event, QDateTime(QDate(2026, 3, 27), QTime(0, 0))); };

    open();
    // With both events open the mark is ◉; it stays ◉ after one tick and turns ○ only after both
    // are ticked.
    count(2);
    count(3);
    EXPECT_EQ(day(2)->markLabel()->text(), "◉");
    EXPECT_EQ(day(3)->markLabel()->text(), "") << "a day without events";
    tick(a);
    count(2);
    EXPECT_EQ(day(2)->markLabel()->text(), "◉") << "one of two still open";
    tick(b);
    count(2);
    EXPECT_EQ(day(2)->markLabel()->text(), "○");
}

// --- Taps ----------------------------------------------------------------------------------

TEST_F(MiniCalTest, ATapOpensThatDayAndClosesTheGrid)
{
    // With sound on, one tap plays exactly one sound. Its file name must contain the stem of the
    // open-view sound file.
    StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SOUNDON"), 1);
    open();
    tapDay(-3);
    EXPECT_EQ(host.calls, (QStringList{"open:-3", "close"}));
    ASSERT_EQ(player->played.size(), 1);
    EXPECT_TRUE(player->played[0].contains(SoundUtil::fileNameFor(1, SOUNDTYPE_OPENVIEW).section('.', 0, 0)))
        << player->played[0].toStdString();

    host.calls.clear();
    // Offset 7 is the 1st of April; its highlight ignores the mouse, so the tap reaches the cell.
    tapDay(7);
    EXPECT_EQ(host.calls, (QStringList{"open:7", "close"})) << "the 1st's highlight takes no touch";
}

TEST_F(MiniCalTest, ATapBesideTheGridClosesItAndATapOnItsHeaderDoesNothing)
{
    open();
    // (20, 640) lies below the four shown weeks, outside the grid's base.
    mouse.tap(window.get(), QPoint(20, 640));
    time.advance(0);
    EXPECT_EQ(host.calls, QStringList{"close"});

    host.calls.clear();
    QLabel *header = grid->lblW(3);
    mouse.tap(header, header->rect().center());
    time.advance(0);
    EXPECT_TRUE(host.calls.isEmpty());

    // Where hidden weeks would be, the dimmed screen closes the grid.
    const QPoint belowLastWeek = grid->calBaseView()->geometry().bottomLeft() + QPoint(60, 30);
    mouse.tap(window.get(), belowLastWeek);
    time.advance(0);
    EXPECT_EQ(host.calls, QStringList{"close"});
}

// --- Across midnight -------------------------------------------------------------------------

// Saturday 28 March 2026, 23:59: at midnight the week from Sunday begins anew.
class MiniCalMidnightTest : public MiniCalTest
{
protected:
    MiniCalMidnightTest() : MiniCalTest(QDateTime(QDate(2026, 3, 28), QTime(23, 59))) {}
};

TEST_F(MiniCalMidnightTest, AnOpenGridIsRedrawnForTheNewDay)
{
    open();
    // Counts for Saturday (offset 0, one open) and Sunday (offset 1, none open) before midnight.
    grid->setDotsWithOffset(0, 1, 1); // Saturday
    grid->setDotsWithOffset(1, 2, 0); // Sunday
    EXPECT_EQ(grid->bnt(0, 0)->title(), "3/22");
    EXPECT_EQ(day(0)->title(), "28");

    // 90 seconds passes 00:00. The grid asks the host to recount and moves every cached mark back
    // a day, so Sunday becomes offset 0 with ○ and Saturday becomes -1 with ◉. Sunday is now today
    // and the grid's first cell, tag 100.
    time.advanceSeconds(90);
    EXPECT_EQ(host.calls, QStringList{"recount"});
    EXPECT_EQ(grid->bnt(0, 0)->title(), "3/29") << "the new week is the first";
    EXPECT_EQ(grid->bnt(0, 0)->tag(), 100);
    EXPECT_EQ(day(0)->backgroundImage().name, StyleManager::sharedManager().minical_cell_today().name);
    EXPECT_EQ(day(0)->markLabel()->text(), "○") << "Sunday keeps its own mark";
    EXPECT_EQ(grid->cachedMark(-1), "◉") << "and so does Saturday";

    // Nothing more until the next midnight.
    time.advanceSeconds(3600);
    EXPECT_EQ(host.calls, QStringList{"recount"});
}

TEST_F(MiniCalMidnightTest, AClosedGridWaitsForItsNextOpening)
{
    open();
    grid->hide();
    // While hidden, the grid makes no call when midnight passes; on the next open() it only
    // redraws for the new day.
    time.advanceSeconds(120);
    EXPECT_TRUE(host.calls.isEmpty());
    open();
    EXPECT_EQ(grid->bnt(0, 0)->title(), "3/29");
    EXPECT_TRUE(host.calls.isEmpty()) << "the host recounts on opening by its own flag";
}
