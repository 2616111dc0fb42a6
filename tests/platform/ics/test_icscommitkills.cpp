// A commit of several calendar files (a series cut in two, in one calendar
// or across two, with another event in the same commit; an event moved to
// another calendar) killed at any step leaves, once a store opens the
// folders again, the commit whole or not at all: every event shows once.
// When a sync tool changed one of its files before that store opened, or
// just before the commit put its new text in place, the sync tool's text
// stays and no day of the series is lost.
//
// Each kill is a process of its own, which a busy machine makes slow: the
// tests tell the watchdog of each, and kill only where the files differ
// from the kill before.

#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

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

    // The calendars before the commit of that mode.
    void arrange(const char *mode)
    {
        QDir(root()).removeRecursively();
        QDir(IcsCommitRecord::defaultFolder()).removeRecursively();
        QDir().mkpath(folder("home"));
        QDir().mkpath(folder("work"));
        write(folder("home") + QStringLiteral("/daily.ics"),
              QByteArray(mode) == "split-until"
                  ? savedSeriesEndingByUntil()
                  : icstest::calendar(icstest::event(
                        "daily", "SUMMARY:Daily\nDTSTART:20260301T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=30")));
        write(folder("home") + QStringLiteral("/other.ics"),
              icstest::calendar(icstest::event("other", "SUMMARY:Other\nDTSTART:20260310T120000\nDURATION:PT1H")));
        write(folder("home") + QStringLiteral("/single.ics"),
              icstest::calendar(icstest::event("single", "SUMMARY:Single\nDTSTART:20260310T150000\nDURATION:PT1H")));
    }

    // The series as the application writes it when it saved it once, ending
    // by UNTIL: cut in two, its file keeps its size (UNTIL, the stamps and
    // SEQUENCE keep their lengths), so that only the hash of a commit's new
    // text tells it from the version the commit read.
    static QByteArray savedSeriesEndingByUntil()
    {
        static const QByteArray saved = [] {
            QTemporaryDir scratch;
            const QString calendar = scratch.path() + QStringLiteral("/cals/home");
            QDir().mkpath(calendar);
            write(calendar + QStringLiteral("/daily.ics"),
                  icstest::calendar(icstest::event(
                      "daily", "SUMMARY:Draft\nDTSTART:20260301T090000\nDURATION:PT1H\n"
                               "RRULE:FREQ=DAILY;UNTIL=20260330T090000")));
            IcsFolderStore::Options options;
            options.createMissing = false;
            IcsFolderStore store(QStringList{scratch.path() + QStringLiteral("/cals")}, options);
            CalendarEvent series = store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                kFirst.startOfDay(), QDateTime(kFirst, QTime(23, 59, 59)), std::nullopt)).value(0);
            series.setTitle(QStringLiteral("Daily"));
            StoreError error;
            EXPECT_TRUE(store.saveEvent(series, EventSpan::FutureEvents, true, &error))
                << error.localizedDescription().toStdString();
            return icstest::readAll(calendar + QStringLiteral("/daily.ics"));
        }();
        return saved;
    }

    static void write(const QString &path, const QByteArray &text)
    {
        // As a sync tool writes: whole, under the name at once.
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        ASSERT_TRUE(file.commit());
    }

    // The commit in a process of its own, killed at that step (0: none),
    // or at the step after another program's write of the file named
    // outside. The kinds of its steps when it ran to its end (one letter
    // each, killatstep::kinds()), "killed" when killed.
    QByteArray commit(const char *mode, int killAt, const QString &outside = {})
    {
        testenv::stepTaken();
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (killAt > 0)
            environment.insert(QStringLiteral("PLOVIK_KILL_AT_STEP"), QString::number(killAt));
        if (!outside.isEmpty())
            environment.insert(QStringLiteral("PLOVIK_OUTSIDE_WRITE"), outside);
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(PLOVIK_ICSCOMMITHELPER), {root(), QString::fromLatin1(mode)});
        EXPECT_TRUE(helper.waitForFinished(testenv::kHangGuardMs));
        if (helper.exitStatus() == QProcess::CrashExit)
            return "killed";
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        const QList<QByteArray> out = helper.readAllStandardOutput().simplified().split(' ');
        EXPECT_EQ(out.value(0), "steps");
        EXPECT_EQ(out.value(1).toInt(), out.value(2).size());
        return out.value(2);
    }

    // The steps to kill a commit of these kinds of steps at: every step
    // that follows a change of names. A flush changes nothing another
    // process sees, so a kill just after one leaves the files as the kill
    // just before it.
    static std::vector<int> killSteps(const QByteArray &kinds)
    {
        std::vector<int> steps;
        for (int step = 1; step <= kinds.size(); ++step) {
            if (step == 1 || kinds[step - 2] == 'n')
                steps.push_back(step);
        }
        return steps;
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
        ASSERT_TRUE(tool.waitForFinished(testenv::kHangGuardMs));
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

constexpr const char *kModes[] = {"split", "split-move", "split-other", "move", "split-until"};

TEST_F(IcsCommitKills, AKillAtAnyStepLeavesTheWholeCommitOrNoneOfIt)
{
    for (const char *mode : kModes) {
        arrange(mode);
        const qint64 sizeBefore = QFileInfo(folder("home") + QStringLiteral("/daily.ics")).size();
        const QByteArray kinds = commit(mode, 0);
        ASSERT_GT(kinds.size(), 3) << mode;
        ASSERT_EQ(days(), expected(mode, true)) << mode;
        if (QByteArray(mode) == "split-until") {
            ASSERT_EQ(QFileInfo(folder("home") + QStringLiteral("/daily.ics")).size(), sizeBefore) << "cut to the same size";
        }

        for (const int killAt : killSteps(kinds)) {
            SCOPED_TRACE(std::string(mode) + ", killed at step " + std::to_string(killAt) + " of " + kinds.toStdString());
            arrange(mode);
            ASSERT_EQ(commit(mode, killAt), "killed");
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
    for (const char *mode : {"split", "split-move", "split-other", "split-until"}) {
        arrange(mode);
        const QByteArray kinds = commit(mode, 0);
        int recorded = 0;
        for (const int killAt : killSteps(kinds)) {
            arrange(mode);
            ASSERT_EQ(commit(mode, killAt), "killed");
            // Only once the record is durable: before, there is nothing to finish.
            if (recordsLeft().isEmpty())
                continue;
            ++recorded;
            QStringList files = seriesFiles().keys();
            files.sort();
            for (const QString &role : std::as_const(files)) {
                SCOPED_TRACE(std::string(mode) + ", killed at step " + std::to_string(killAt) + ", then "
                             + role.toStdString() + " changed");
                // The first file changes where the kill above left it.
                if (role != files.first()) {
                    arrange(mode);
                    ASSERT_EQ(commit(mode, killAt), "killed");
                }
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

// Days as expected() gives them, with one event's title in place of another.
QStringList retitled(QStringList days, const QString &from, const QString &to)
{
    for (QString &day : days) {
        QStringList titles = day.split(QLatin1Char('+'));
        for (QString &title : titles) {
            if (title == from)
                title = to;
        }
        titles.sort();
        day = titles.join(QLatin1Char('+'));
    }
    return days;
}

// Another program writes a file of the commit after the commit's last look
// at it, and the commit is killed just after it put its new text in that
// file's place (or took the file away), before it could see whose version
// it took out: the next start puts the other program's text back, and
// takes the commit back, or keeps the rest of it where that rest stands
// without this file (another event's change).
TEST_F(IcsCommitKills, AWriteJustBeforeTheExchangeStaysThroughAKillJustAfterIt)
{
    struct Case
    {
        const char *mode;
        const char *file; // in home
        const char *title; // its event's, before the commit
        const char *titleCommitted; // the rest of the commit may stay without the file's change: its event's title then
    };
    for (const Case &c : {Case{"split", "daily.ics", "Daily", nullptr}, Case{"split-move", "daily.ics", "Daily", nullptr},
                          Case{"split-until", "daily.ics", "Daily", nullptr},
                          Case{"split-other", "other.ics", "Other", "Other later"},
                          Case{"move", "single.ics", "Single", nullptr}}) {
        SCOPED_TRACE(std::string(c.mode) + ", " + c.file + " written");
        arrange(c.mode);
        const QString path = folder("home") + QLatin1Char('/') + QLatin1String(c.file);
        const QByteArray outside = outsideVersion(icstest::readAll(path));
        ASSERT_EQ(commit(c.mode, 0, QLatin1String(c.file)), "killed");
        ASSERT_EQ(recordsLeft().size(), 1) << "killed in the middle of the commit";

        const QStringList after = days();
        EXPECT_EQ(icstest::readAll(path), outside);
        EXPECT_EQ(recordsLeft(), QStringList());
        EXPECT_EQ(temporariesLeft(), QStringList());
        const QString outsideTitle = QStringLiteral("Outside ") + QLatin1String(c.title);
        const QStringList none = retitled(expected(c.mode, false), QLatin1String(c.title), outsideTitle);
        if (c.titleCommitted)
            EXPECT_TRUE(after == none || after == retitled(expected(c.mode, true), QLatin1String(c.titleCommitted), outsideTitle))
                << after.join(QLatin1Char(' ')).toStdString();
        else
            EXPECT_EQ(after, none);
    }
}

// The same for a save of one file, which a record guards too: killed right
// after the new text took the name, before it could give it back, for a
// change of the file and for its removal.
TEST_F(IcsCommitKills, AWriteBetweenTheLastCheckAndAKillIsTheFileAfterTheNextStart)
{
    for (const char *mode : {"raced-save", "raced-removal"}) {
        SCOPED_TRACE(mode);
        arrange(mode);
        const QString single = folder("home") + QStringLiteral("/single.ics");
        const QByteArray outside = outsideVersion(icstest::readAll(single));
        ASSERT_EQ(commit(mode, 0, QStringLiteral("single.ics")), "killed");
        ASSERT_NE(icstest::readAll(single), outside) << "the name was not taken";

        const QStringList after = days();
        EXPECT_EQ(icstest::readAll(single), outside);
        EXPECT_TRUE(after[kSplit.toJulianDay() - kFirst.toJulianDay()].contains(QStringLiteral("Outside Single")))
            << after.join(' ').toStdString();
        EXPECT_EQ(recordsLeft(), QStringList());
        EXPECT_EQ(temporariesLeft(), QStringList());
    }
}

} // namespace
