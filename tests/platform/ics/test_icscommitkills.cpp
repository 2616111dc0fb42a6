// A commit of several calendar files (a series cut in two, in one calendar
// or across two, with another event in the same commit; an event moved to
// another calendar) killed at any step leaves, once a store opens the
// folders again, the commit whole or not at all: every event shows once.
// When a sync tool changed one of its files before that store opened, the
// sync tool's text stays and the series shows once on each of its days. A
// save of one file killed right after another program's write came in
// between its last check and its new text taking the name leaves that
// program's write as the file.

#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDate kFirst(2026, 3, 1);
const QDate kSplit(2026, 3, 10);
constexpr int kDays = 30;

class IcsCommitKills : public ::testing::Test
{
protected:
    QString root() const { return dir.path() + QStringLiteral("/cals"); }
    QString folder(const char *name) const { return root() + QLatin1Char('/') + QLatin1String(name); }

    void arrange()
    {
        QDir(root()).removeRecursively();
        QDir(IcsCommitRecord::defaultFolder()).removeRecursively();
        QDir().mkpath(folder("home"));
        QDir().mkpath(folder("work"));
        write(folder("home") + QStringLiteral("/daily.ics"),
              icstest::calendar(icstest::event(
                  "daily", "SUMMARY:Daily\nDTSTART:20260301T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=30")));
        write(folder("home") + QStringLiteral("/other.ics"),
              icstest::calendar(icstest::event("other", "SUMMARY:Other\nDTSTART:20260310T120000\nDURATION:PT1H")));
        write(folder("home") + QStringLiteral("/single.ics"),
              icstest::calendar(icstest::event("single", "SUMMARY:Single\nDTSTART:20260310T150000\nDURATION:PT1H")));
    }

    static void write(const QString &path, const QByteArray &text)
    {
        // As a sync tool writes: whole, under the name at once.
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        ASSERT_TRUE(file.commit());
    }

    // The commit in a process of its own, killed at that step (0: none);
    // the number of its steps when it ran to its end, -1 when killed.
    int commit(const char *mode, int killAt, const QByteArray &outside = {})
    {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (killAt > 0)
            environment.insert(QStringLiteral("PLOVIK_KILL_AT_STEP"), QString::number(killAt));
        if (!outside.isEmpty())
            environment.insert(QStringLiteral("OUTSIDE_TEXT"), QString::fromUtf8(outside));
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(PLOVIK_ICSCOMMITHELPER), {root(), QString::fromLatin1(mode)});
        EXPECT_TRUE(helper.waitForFinished(60000));
        if (helper.exitStatus() == QProcess::CrashExit)
            return -1;
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        const QByteArray out = helper.readAllStandardOutput();
        return out.mid(out.indexOf("steps ") + 6).trimmed().toInt();
    }

    static QStringList recordsLeft()
    {
        return QDir(IcsCommitRecord::defaultFolder()).entryList({QStringLiteral("*.record")}, QDir::Files);
    }

    // What a killed commit may leave in the calendar folders besides
    // calendar files.
    QStringList temporariesLeft() const
    {
        QStringList left;
        for (const char *calendar : {"home", "work"})
            left += QDir(folder(calendar)).entryList({QStringLiteral(".plovik-*")}, QDir::Files | QDir::Hidden);
        return left;
    }

    // The calendar files a commit of the series changes, by what they are
    // for: a new file's name is new in each run.
    QHash<QString, QString> seriesFiles() const
    {
        QHash<QString, QString> files;
        for (const char *calendar : {"home", "work"}) {
            for (const QString &name : QDir(folder(calendar)).entryList({QStringLiteral("*.ics")}, QDir::Files)) {
                if (name == QLatin1String("single.ics"))
                    continue;
                const bool made = name != QLatin1String("daily.ics") && name != QLatin1String("other.ics");
                files.insert(made ? QStringLiteral("the rest in ") + QLatin1String(calendar) : name,
                             folder(calendar) + QLatin1Char('/') + name);
            }
        }
        return files;
    }

    // Each day's titles as a store opened now sees them, sorted and joined
    // by "+" ("-" for none), from the first day of the series to its last.
    QStringList days() const
    {
        IcsFolderStore::Options options;
        options.createMissing = false;
        IcsFolderStore store(QStringList{root()}, options);
        QStringList found;
        for (QDate day = kFirst; day < kFirst.addDays(kDays); day = day.addDays(1)) {
            QStringList titles;
            for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                     day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt)))
                titles.append(event.title());
            titles.sort();
            found.append(titles.isEmpty() ? QStringLiteral("-") : titles.join(QLatin1Char('+')));
        }
        return found;
    }

    // Every name in the calendar folders and the records, with the content.
    QMap<QString, QByteArray> everything() const
    {
        QMap<QString, QByteArray> found;
        for (const QString &folderPath : {folder("home"), folder("work"), IcsCommitRecord::defaultFolder()}) {
            for (const QString &name : QDir(folderPath).entryList(QDir::Files | QDir::Hidden))
                found.insert(folderPath + QLatin1Char('/') + name, icstest::readAll(folderPath + QLatin1Char('/') + name));
        }
        return found;
    }

    // The day query tool leaves what a killed run left for the application.
    void expectAToolThatOnlyReadsChangesNothing() const
    {
        const QMap<QString, QByteArray> before = everything();
        QProcess tool;
        tool.start(QStringLiteral(PLOVIK_DAYQUERY),
                   {QStringLiteral("--root"), root(), QStringLiteral("--from"), kSplit.toString(Qt::ISODate),
                    QStringLiteral("--no-cache")});
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_TRUE(everything() == before);
    }

    // The days of the series as the whole commit or none of it leaves them.
    static QStringList expected(const char *mode, bool committed)
    {
        const QString rest = QLatin1String(committed ? "Later" : "Daily");
        const bool other = QByteArray(mode) == "split-other";
        QStringList titles;
        for (QDate day = kFirst; day < kFirst.addDays(kDays); day = day.addDays(1)) {
            QStringList on{day < kSplit ? QStringLiteral("Daily") : rest};
            if (day == kSplit) {
                on.append(committed && other ? QStringLiteral("Other later") : QStringLiteral("Other"));
                on.append(QStringLiteral("Single"));
            }
            on.sort();
            titles.append(on.join(QLatin1Char('+')));
        }
        if (QByteArray(mode) == "move")
            return expected("split", false);
        return titles;
    }

    QTemporaryDir dir;
};

constexpr const char *kModes[] = {"split", "split-move", "split-other", "move"};

TEST_F(IcsCommitKills, AKillAtAnyStepLeavesTheWholeCommitOrNoneOfIt)
{
    for (const char *mode : kModes) {
        arrange();
        const int steps = commit(mode, 0);
        ASSERT_GT(steps, 3) << mode;
        ASSERT_EQ(days(), expected(mode, true)) << mode;

        for (int killAt = 1; killAt <= steps; ++killAt) {
            SCOPED_TRACE(std::string(mode) + ", killed at step " + std::to_string(killAt));
            arrange();
            ASSERT_EQ(commit(mode, killAt), -1) << "not killed";
            const bool recorded = !recordsLeft().isEmpty();
            if (recorded)
                expectAToolThatOnlyReadsChangesNothing();
            const QStringList after = days();
            EXPECT_TRUE(after == expected(mode, false) || after == expected(mode, true))
                << after.join(QLatin1Char(' ')).toStdString();
            // Where the event lives after a move, its file is there, and
            // only there.
            if (QByteArray(mode) == "move") {
                const bool moved = QDir(folder("work")).entryList({QStringLiteral("*.ics")}, QDir::Files).size() == 1;
                EXPECT_NE(QFile::exists(folder("home") + QStringLiteral("/single.ics")), moved);
            }
            // What the killed process recorded is finished or taken back.
            // (Before the record, its new texts lie under temporary names
            // that no other run can tell from a live one's, until they are
            // old.)
            EXPECT_EQ(recordsLeft(), QStringList());
            if (recorded) {
                EXPECT_EQ(temporariesLeft(), QStringList());
            }
        }
    }
}

// A sync tool's version of a file: each title marked, the rest as it was.
QByteArray outsideVersion(const QByteArray &text)
{
    QByteArray changed = text;
    return changed.replace("SUMMARY:", "SUMMARY:Outside ");
}

TEST_F(IcsCommitKills, ASyncToolsChangeBeforeTheNextStartWinsAndNoDayIsLost)
{
    for (const char *mode : {"split", "split-move", "split-other"}) {
        arrange();
        const int steps = commit(mode, 0);
        int recorded = 0;
        for (int killAt = 1; killAt <= steps; ++killAt) {
            arrange();
            ASSERT_EQ(commit(mode, killAt), -1) << "not killed";
            // Only once the record is durable: before, there is nothing to finish.
            if (recordsLeft().isEmpty())
                continue;
            ++recorded;
            const QStringList files = seriesFiles().keys();
            for (const QString &role : files) {
                SCOPED_TRACE(std::string(mode) + ", killed at step " + std::to_string(killAt) + ", then "
                             + role.toStdString() + " changed");
                arrange();
                ASSERT_EQ(commit(mode, killAt), -1) << "not killed";
                const QString changed = seriesFiles().value(role);
                ASSERT_FALSE(changed.isEmpty());
                const QByteArray outside = outsideVersion(icstest::readAll(changed));
                write(changed, outside);

                const QStringList after = days();
                EXPECT_EQ(icstest::readAll(changed), outside);
                EXPECT_EQ(recordsLeft(), QStringList());
                EXPECT_EQ(temporariesLeft(), QStringList());
                for (qsizetype day = 0; day < after.size(); ++day) {
                    SCOPED_TRACE(kFirst.addDays(day).toString(Qt::ISODate).toStdString());
                    const QStringList titles = after[day].split(QLatin1Char('+'));
                    // The series shows once on each of its days, old or new,
                    // and nothing twice.
                    EXPECT_EQ(titles.filter(QRegularExpression(QStringLiteral("^(Outside )?(Daily|Later)$"))).size(), 1)
                        << after[day].toStdString();
                    EXPECT_EQ(QSet<QString>(titles.cbegin(), titles.cend()).size(), titles.size())
                        << after[day].toStdString();
                }
            }
        }
        EXPECT_GT(recorded, 2) << mode;
    }
}

// Another program's write lands between a save's last check of its one
// file and the new text taking the name; the process is killed before it
// could give the name back: the next start puts that program's write back
// as the file, for a change of the file and for its removal.
TEST_F(IcsCommitKills, AWriteBetweenTheLastCheckAndAKillIsTheFileAfterTheNextStart)
{
    const QByteArray outside = icstest::calendar(
        icstest::event("single", "SUMMARY:Single outside\nDTSTART:20260310T150000\nDURATION:PT1H"));
    for (const char *mode : {"raced-save", "raced-removal"}) {
        SCOPED_TRACE(mode);
        arrange();
        // Killed at the second step after the write: the first takes the
        // name (or puts the file aside), the second would give it back.
        ASSERT_EQ(commit(mode, 2, outside), -1) << "not killed";
        const QString single = folder("home") + QStringLiteral("/single.ics");
        ASSERT_NE(icstest::readAll(single), outside) << "the name was not taken";

        const QStringList after = days();
        EXPECT_EQ(icstest::readAll(single), outside);
        EXPECT_TRUE(after[kSplit.toJulianDay() - kFirst.toJulianDay()].contains(QStringLiteral("Single outside")))
            << after.join(' ').toStdString();
        EXPECT_EQ(recordsLeft(), QStringList());
        EXPECT_EQ(temporariesLeft(), QStringList());
    }
}

} // namespace
