// "Save for future events" cuts a series in two files: the old one ends, a
// new one holds the rest. A process killed at any step of that commit
// leaves, once a store opens the folders again, the old series alone or the
// cut one and the rest, never both whole: every day shows the series once.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDate kFirst(2026, 3, 1);
const QDate kSplit(2026, 3, 10);

class IcsSplitKills : public ::testing::Test
{
protected:
    QString root() const { return dir.path() + QStringLiteral("/cals"); }
    QString folder() const { return root() + QStringLiteral("/home"); }

    void arrange()
    {
        QDir(root()).removeRecursively();
        QDir().mkpath(folder());
        QFile file(folder() + QStringLiteral("/daily.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(icstest::calendar(icstest::event(
            "daily", "SUMMARY:Daily\nDTSTART:20260301T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=30")));
    }

    // The split in a process of its own, killed at that step (0: none);
    // the number of its steps when it ran to its end, -1 when killed.
    int split(int killAt)
    {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (killAt > 0)
            environment.insert(QStringLiteral("PLOVIK_KILL_AT_STEP"), QString::number(killAt));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(PLOVIK_ICSSPLITHELPER), {root()});
        EXPECT_TRUE(helper.waitForFinished(60000));
        if (helper.exitStatus() == QProcess::CrashExit)
            return -1;
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        const QByteArray out = helper.readAllStandardOutput();
        return out.mid(out.indexOf("steps ") + 6).trimmed().toInt();
    }

    // Each day's titles as a store opened now sees them ("-" for none),
    // from the first day of the series to its last.
    QStringList days() const
    {
        IcsFolderStore::Options options;
        options.createMissing = false;
        IcsFolderStore store(QStringList{root()}, options);
        QStringList found;
        for (QDate day = kFirst; day < kFirst.addDays(30); day = day.addDays(1)) {
            QStringList titles;
            for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                     day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt)))
                titles.append(event.title());
            found.append(titles.isEmpty() ? QStringLiteral("-") : titles.join(QLatin1Char('+')));
        }
        return found;
    }

    static QStringList expected(const QString &rest)
    {
        QStringList titles;
        for (QDate day = kFirst; day < kFirst.addDays(30); day = day.addDays(1))
            titles.append(day < kSplit ? QStringLiteral("Daily") : rest);
        return titles;
    }

    QTemporaryDir dir;
};

TEST_F(IcsSplitKills, AKillAtAnyStepLeavesTheSeriesOnceOnEveryDay)
{
    arrange();
    const int steps = split(0);
    ASSERT_GT(steps, 3);
    ASSERT_EQ(days(), expected(QStringLiteral("Later")));

    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE(killAt);
        arrange();
        ASSERT_EQ(split(killAt), -1) << "not killed";
        const QStringList after = days();
        EXPECT_TRUE(after == expected(QStringLiteral("Daily")) || after == expected(QStringLiteral("Later")))
            << after.join(QLatin1Char(' ')).toStdString();
        // What the killed process began is finished or taken back.
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.commit")}, QDir::Files | QDir::Hidden), QStringList());
        const qsizetype calendarFiles = QDir(folder()).entryList({QStringLiteral("*.ics")}, QDir::Files).size();
        EXPECT_EQ(calendarFiles, after.last() == QLatin1String("Later") ? 2 : 1);
    }
}

} // namespace
