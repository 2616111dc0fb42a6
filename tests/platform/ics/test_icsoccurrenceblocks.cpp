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

// A day of weeks not asked for before is built alone (a day's question of a
// big calendar would build four weeks of occurrences to show a few); the
// whole block comes with the next question about its weeks, and answers
// every day of them after.
TEST_F(OccurrenceBlocksTest, ADayOfWeeksNotAskedBeforeIsBuiltAloneThenItsWholeBlock)
{
    source.addFile("quiet", icstest::event("daily", "DTSTART:20260301T090000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY"));
    const QDate nextDay = kDay.addDays(1);
    const qint64 blockStart = kDay.startOfDay().toSecsSinceEpoch() / IcsStore::kBlockSeconds * IcsStore::kBlockSeconds;
    ASSERT_EQ(nextDay.startOfDay().toSecsSinceEpoch() / IcsStore::kBlockSeconds * IcsStore::kBlockSeconds, blockStart);

    EXPECT_EQ(dayCounts().value("quiet"), 1);
    ASSERT_EQ(source.built.size(), 1u);
    EXPECT_EQ(source.built[0].first, kDay.startOfDay().toSecsSinceEpoch());
    EXPECT_EQ(source.built[0].second, QDateTime(kDay, QTime(23, 59, 59)).toSecsSinceEpoch());
    EXPECT_EQ(dayCounts().value("quiet"), 1);
    EXPECT_EQ(source.built.size(), 1u);

    EXPECT_EQ(dayCounts(0, nextDay).value("quiet"), 1);
    ASSERT_EQ(source.built.size(), 2u);
    EXPECT_EQ(source.built[1], std::make_pair(blockStart, blockStart + IcsStore::kBlockSeconds - 1));
    for (const QDate &day : {kDay, nextDay, kDay.addDays(-1)})
        EXPECT_EQ(dayCounts(0, day).value("quiet"), 1) << qPrintable(day.toString(Qt::ISODate));
    EXPECT_EQ(source.built.size(), 2u);
}

} // namespace
