// The occurrence blocks alone, over series given by hand: the budgets cut a
// series or a calendar that floods the weeks, never an honest big file, and
// a cut names the calendar it took from.

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsfolderreader.h"
#include "platform/ics/icsoccurrenceblocks.h"
#include "platform/ics/icsworkers.h"
#include "tests/platform/ics/icstestfiles.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QDate kDay(2026, 3, 4);

// Files of series as the store would hand them to the blocks, and what the
// blocks told of cuts.
class FakeSource : public IcsOccurrenceSource
{
public:
    void addFile(const QString &calendar, const QByteArray &body)
    {
        const QString path = calendar + QStringLiteral("/%1.ics").arg(m_files.size());
        auto series = IcsFolderReader::prepareSeries(path, calendar,
                                                     IcsCalendarFile::parse(icstest::calendar(body)).series);
        for (const std::shared_ptr<IcsStoredSeries> &s : series)
            s->derive(-1);
        m_files.push_back(std::move(series));
    }

    IcsSeriesInOrder seriesInOrder(qint64 from, qint64 to, const Files *only) override
    {
        if (!only)
            built.emplace_back(from, to);
        IcsSeriesInOrder ordered;
        for (const auto &file : m_files) {
            const qsizetype first = ordered.series.size();
            for (const std::shared_ptr<IcsStoredSeries> &s : file)
                ordered.series.append(s.get());
            ordered.files.push_back({first, ordered.series.size(), file.size()});
        }
        return ordered;
    }
    QString calendarNames(const QStringList &identifiers) const override { return identifiers.join(u','); }
    void warnOnce(const QString &path, const QString &text) const override { warnings.append(path + u' ' + text); }
    void noteCut(const QString &calendarIdentifier) const override { cutCalendars.append(calendarIdentifier); }

    mutable QStringList warnings;
    mutable QStringList cutCalendars;
    std::vector<std::pair<qint64, qint64>> built; // the instants of each block built

private:
    std::vector<QList<std::shared_ptr<IcsStoredSeries>>> m_files;
};

class OccurrenceBlocksTest : public ::testing::Test
{
protected:
    // The occurrences of kDay (or another day) by calendar.
    QHash<QString, int> dayCounts(qint64 work = 0, const QDate &day = kDay)
    {
        QHash<QString, int> counts;
        blocks.walk(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), work, nullptr,
                    [&](const IcsOccurrence &item) { ++counts[item.series->calendarIdentifier]; });
        return counts;
    }

    // "uid start" of the occurrences from to to, in the order given.
    static QStringList occurrences(IcsOccurrenceBlocks &of, const QDateTime &from, const QDateTime &to)
    {
        QStringList found;
        of.walk(from, to, 0, nullptr, [&](const IcsOccurrence &item) {
            found.append(item.series->uid + u' ' + QString::number(item.start));
        });
        found.sort();
        return found;
    }

    FakeSource source;
    IcsWorkers workers{1};
    IcsOccurrenceBlocks blocks{source, [this]() -> IcsWorkers & { return workers; }, 1};
};

TEST_F(OccurrenceBlocksTest, SeriesOverItsBudgetIsCutAndNamesItsCalendar)
{
    source.addFile("flood", icstest::event("seconds", "DTSTART:20260304T000000Z\nRRULE:FREQ=SECONDLY"));
    source.addFile("quiet", icstest::event("daily", "DTSTART:20260301T090000Z\nRRULE:FREQ=DAILY"));

    const QHash<QString, int> counts = dayCounts();

    EXPECT_EQ(counts.value("quiet"), 1);
    EXPECT_GT(counts.value("flood"), 0);
    EXPECT_LE(counts.value("flood"), IcsStore::kFileOccurrencesBase + IcsStore::kFileOccurrencesPerSeries);
    EXPECT_EQ(source.cutCalendars, QStringList{"flood"});
    ASSERT_EQ(source.warnings.size(), 1);
    EXPECT_TRUE(source.warnings[0].startsWith("flood/0.ics ")) << source.warnings[0].toStdString();
}

TEST_F(OccurrenceBlocksTest, HonestBigFileIsNotCut)
{
    // One export of 5,000 events, each every day for a week: more
    // occurrences in the block than the base budget of a file, within what
    // it earns for the series it holds.
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body += icstest::event("daily-" + QByteArray::number(i),
                               "DTSTART:20260301T090000Z\nDTEND:20260301T100000Z\nRRULE:FREQ=DAILY;COUNT=7");
    source.addFile("export", body);

    EXPECT_EQ(dayCounts().value("export"), 5000);
    EXPECT_TRUE(source.cutCalendars.isEmpty()) << source.cutCalendars.join(", ").toStdString();
    EXPECT_TRUE(source.warnings.isEmpty()) << source.warnings.join("\n").toStdString();
}

TEST_F(OccurrenceBlocksTest, QueryOverItsCapCutsOnlyTheCalendarThatFloodsIt)
{
    // 80 files of one series each, every minute of the day: more than one
    // day's query hands out.
    for (int i = 0; i < 80; ++i)
        source.addFile("flood", icstest::event("minutes-" + QByteArray::number(i),
                                               "DTSTART:20260304T000000Z\nRRULE:FREQ=MINUTELY;COUNT=1440"));
    source.addFile("quiet", icstest::event("lunch", "DTSTART:20260304T120000Z\nDTEND:20260304T130000Z"));

    const QHash<QString, int> counts = dayCounts();

    EXPECT_EQ(counts.value("quiet"), 1);
    EXPECT_EQ(counts.value("flood"), IcsStore::kOccurrencesPerQuery - 1);
    EXPECT_EQ(source.cutCalendars, QStringList{"flood"});
}

// Only the days asked that are not built yet are built, whatever was asked
// before in the same four weeks: today's list, then the next 24 hours (the
// reminders), builds today and then tomorrow's hours, never the weeks
// around them. Days between those built and those asked come too, so that
// a block holds one run of days. Each answer is the one of a block built
// whole: an occurrence that reaches two runs of days shows once.
TEST_F(OccurrenceBlocksTest, ALaterQuestionBuildsOnlyTheDaysItAsksThatAreNotBuiltYet)
{
    const QByteArray body = icstest::event("daily", "DTSTART:20260301T090000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY")
        + icstest::event("overnight", "DTSTART:20260304T220000Z\nDTEND:20260305T020000Z")
        + icstest::event("three-days", "DTSTART:20260303T120000Z\nDTEND:20260306T120000Z")
        + icstest::event("weekly", "DTSTART:20260302T230000Z\nDURATION:PT2H\nRRULE:FREQ=WEEKLY");
    source.addFile("cal", body);
    FakeSource wholeSource;
    wholeSource.addFile("cal", body);
    IcsOccurrenceBlocks whole{wholeSource, [this]() -> IcsWorkers & { return workers; }, 1};
    const qint64 blockStart = kDay.startOfDay().toSecsSinceEpoch() / IcsStore::kBlockSeconds * IcsStore::kBlockSeconds;
    const QDateTime blockFirst = QDateTime::fromSecsSinceEpoch(blockStart, Qt::UTC);
    // Built whole: the question of all its weeks.
    occurrences(whole, blockFirst, blockFirst.addSecs(IcsStore::kBlockSeconds - 1));
    ASSERT_EQ(wholeSource.built.size(), 1u);
    ASSERT_LE(blockStart, kDay.addDays(-2).startOfDay().toSecsSinceEpoch());
    ASSERT_GE(blockStart + IcsStore::kBlockSeconds, kDay.addDays(7).startOfDay().toSecsSinceEpoch());

    auto day = [](const QDate &date) { return std::make_pair(date.startOfDay(), QDateTime(date, QTime(23, 59, 59))); };
    auto secs = [](const QDateTime &t) { return t.toSecsSinceEpoch(); };
    const QDateTime afternoon(kDay, QTime(15, 0));
    struct Question
    {
        const char *what;
        QDateTime from;
        QDateTime to;
        std::vector<std::pair<qint64, qint64>> built; // the instants built for it
    };
    const Question questions[] = {
        {"today", day(kDay).first, day(kDay).second, {{secs(day(kDay).first), secs(day(kDay).second)}}},
        {"today again", day(kDay).first, day(kDay).second, {}},
        {"the next 24 hours", afternoon, afternoon.addDays(1),
         {{secs(day(kDay).second) + 1, secs(afternoon.addDays(1))}}},
        {"tomorrow", day(kDay.addDays(1)).first, day(kDay.addDays(1)).second,
         {{secs(afternoon.addDays(1)) + 1, secs(day(kDay.addDays(1)).second)}}},
        {"yesterday", day(kDay.addDays(-1)).first, day(kDay.addDays(-1)).second,
         {{secs(day(kDay.addDays(-1)).first), secs(day(kDay).first) - 1}}},
        {"in four days, and the days between", day(kDay.addDays(4)).first, day(kDay.addDays(4)).second,
         {{secs(day(kDay.addDays(2)).first), secs(day(kDay.addDays(4)).second)}}},
        {"two days before and the day after it", day(kDay.addDays(-3)).first, day(kDay.addDays(5)).second,
         {{secs(day(kDay.addDays(-3)).first), secs(day(kDay.addDays(-1)).first) - 1},
          {secs(day(kDay.addDays(4)).second) + 1, secs(day(kDay.addDays(5)).second)}}},
    };
    for (const Question &question : questions) {
        SCOPED_TRACE(question.what);
        source.built.clear();
        const QStringList answer = occurrences(blocks, question.from, question.to);
        EXPECT_EQ(source.built, question.built);
        EXPECT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer, occurrences(whole, question.from, question.to));
    }
    // Every day asked so far answers from what is built, as the whole block does.
    source.built.clear();
    for (int offset = -3; offset <= 5; ++offset) {
        const auto [from, to] = day(kDay.addDays(offset));
        EXPECT_EQ(occurrences(blocks, from, to), occurrences(whole, from, to)) << offset;
    }
    EXPECT_TRUE(source.built.empty());
    EXPECT_EQ(wholeSource.built.size(), 1u);
    EXPECT_TRUE(source.cutCalendars.isEmpty());
}

// The next 24 hours asked just after midnight reach a few minutes past the
// day built. With many series, those minutes' share of the budget does not
// cover looking at each of them: tomorrow is built for them, not the whole
// four weeks.
TEST_F(OccurrenceBlocksTest, AFewMinutesPastTheDaysBuiltBuildADayNotTheWholeBlock)
{
    constexpr int kFiles = 300;
    constexpr int kSeriesPerFile = 10;
    for (int f = 0; f < kFiles; ++f) {
        QByteArray body;
        for (int i = 0; i < kSeriesPerFile; ++i)
            body += icstest::event("daily-" + QByteArray::number(f * kSeriesPerFile + i),
                                   "DTSTART:20260301T001500Z\nDURATION:PT1H\nRRULE:FREQ=DAILY");
        source.addFile("cal", body);
    }
    const QDateTime endOfDay(kDay, QTime(23, 59, 59));
    const QDateTime justAfterMidnight(kDay, QTime(0, 10));
    EXPECT_EQ(occurrences(blocks, kDay.startOfDay(), endOfDay).size(), kFiles * kSeriesPerFile);
    source.built.clear();
    EXPECT_EQ(occurrences(blocks, justAfterMidnight, justAfterMidnight.addDays(1)).size(), kFiles * kSeriesPerFile);
    // The minutes tried first, then the day.
    const qint64 tomorrow = endOfDay.toSecsSinceEpoch() + 1;
    EXPECT_EQ(source.built, (std::vector<std::pair<qint64, qint64>>{
                                {tomorrow, justAfterMidnight.addDays(1).toSecsSinceEpoch()},
                                {tomorrow, tomorrow + IcsStore::kDay - 1}}));
    EXPECT_TRUE(source.cutCalendars.isEmpty());
}

// Days whose share of the budgets cuts anything are not what the whole block
// would hold: the block is built whole, also after days of it were built.
TEST_F(OccurrenceBlocksTest, DaysWhoseShareOfTheBudgetsCutsAnythingBuildTheWholeBlock)
{
    // Every minute of one day: more than a day's share of what a file may
    // take in four weeks, within the whole of it.
    source.addFile("busy", icstest::event("minutes", "DTSTART:20260304T000000\nRRULE:FREQ=MINUTELY;COUNT=1440"));
    const qint64 blockStart = kDay.startOfDay().toSecsSinceEpoch() / IcsStore::kBlockSeconds * IcsStore::kBlockSeconds;
    const std::pair<qint64, qint64> wholeBlock{blockStart, blockStart + IcsStore::kBlockSeconds - 1};
    const std::pair<qint64, qint64> theDay{kDay.startOfDay().toSecsSinceEpoch(),
                                           QDateTime(kDay, QTime(23, 59, 59)).toSecsSinceEpoch()};

    EXPECT_EQ(dayCounts(0, kDay.addDays(-1)).value("busy"), 0);
    source.built.clear();
    EXPECT_EQ(dayCounts().value("busy"), 1440);
    EXPECT_EQ(source.built, (std::vector<std::pair<qint64, qint64>>{theDay, wholeBlock}));
    source.built.clear();
    EXPECT_EQ(dayCounts(0, kDay.addDays(1)).value("busy"), 0);
    EXPECT_TRUE(source.built.empty());
    EXPECT_TRUE(source.cutCalendars.isEmpty()) << source.cutCalendars.join(", ").toStdString();
    EXPECT_TRUE(source.warnings.isEmpty()) << source.warnings.join("\n").toStdString();
}

} // namespace
