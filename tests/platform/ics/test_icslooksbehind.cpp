// What the calendar store does behind the calls: the check behind a start
// from the cache and a refresh read on a thread of their own, so that the
// call returns at once and queries answer meanwhile; a store that closes
// stops them between two files, and the next start reads only what they did
// not.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kFiles = 20;

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray eventFile(int i, const QByteArray &title)
{
    return icstest::calendar(icstest::event("e" + QByteArray::number(i),
                                            "SUMMARY:" + title + "\nDTSTART:202606"
                                                + QByteArray::number(10 + i) + "T090000\nDURATION:PT1H"));
}

QStringList titlesOfJune(const EventStore &store)
{
    QStringList titles;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
             QDate(2026, 6, 1).startOfDay(), QDate(2026, 7, 1).startOfDay(), std::nullopt)))
        titles.append(event.title());
    titles.sort();
    return titles;
}

QStringList titled(const char *prefix)
{
    QStringList titles;
    for (int i = 0; i < kFiles; ++i)
        titles.append(QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0')));
    titles.sort();
    return titles;
}

class LooksBehind : public ::testing::Test
{
protected:
    LooksBehind()
    {
        QDir().mkpath(dir.path() + QStringLiteral("/cache"));
        writeAll("Ours");
        // The cache holds every file as it is now.
        open(false);
    }

    QString file(int i) const
    {
        return dir.path() + QStringLiteral("/root/calendar/f%1.ics").arg(i, 2, 10, QLatin1Char('0'));
    }

    // Every file written anew, as a sync tool does ("Ours" and "Theirs"
    // differ in size, so that each stamp tells).
    void writeAll(const char *prefix)
    {
        for (int i = 0; i < kFiles; ++i)
            writeFile(file(i), eventFile(i, QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0')).toUtf8()));
    }

    // A store on the cache; with checkBehind it answers from it first, as
    // the application's start does. With one reading thread, a scan reads
    // the files one after the other, as the looks do (0: the default).
    std::unique_ptr<IcsFolderStore> open(bool checkBehind, int readThreads = 0)
    {
        IcsFolderStore::Options options;
        options.createMissing = false;
        options.readThreads = readThreads;
        options.cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
        options.checkBehind = checkBehind;
        options.fileRead = [this](const QString &path) { readLog(path); };
        options.closing = [this] {
            if (whileClosing)
                whileClosing();
        };
        auto store = std::make_unique<IcsFolderStore>(QStringList{dir.path() + QStringLiteral("/root")}, options);
        store->setAnnounceDelay(0);
        return store;
    }

    QStringList filesRead() { return readLog.take(); }

    QTemporaryDir dir;
    icstest::FilesRead readLog;
    std::function<void()> whileClosing;
};

// A store closed in the middle of what it reads behind the calls, after a
// sync tool rewrote every file: the check behind a start from the cache, a
// refresh, or a refresh that turns into a scan (a calendar folder came).
// The close does not wait for the rest: at most the file under way is read
// after it. What was read stays in the cache, the rest is read by the check
// behind the next start, and that start shows every change.
TEST_F(LooksBehind, ClosingStopsBetweenTwoFilesAndTheNextStartChecksTheRest)
{
    constexpr int kReadBeforeClosing = 5;
    enum class Look { Check, Refresh, Scan };
    for (const Look look : {Look::Check, Look::Refresh, Look::Scan}) {
        const bool duringTheCheck = look == Look::Check;
        SCOPED_TRACE(duringTheCheck ? "check behind the start" : look == Look::Refresh ? "refresh" : "scan");
        QDir(dir.path() + QStringLiteral("/root/added")).removeRecursively();
        writeAll("Ours");
        open(false);

        std::atomic_int reads{0};
        std::atomic_int readsAfterClosing{0};
        std::atomic_bool closing{false};
        QSemaphore reachedTheFile;
        QSemaphore closed;
        readLog.whileReading = [&](const QString &) {
            if (closing)
                ++readsAfterClosing;
            if (++reads == kReadBeforeClosing) {
                reachedTheFile.release();
                closed.tryAcquire(1, testenv::kHangGuardMs);
            }
        };
        whileClosing = [&] {
            closing = true;
            closed.release();
        };
        // Rewritten while no run was there, or while the store was open. A
        // scan reads on one thread here, so that none reads on past the
        // file that waits for the close.
        if (duringTheCheck)
            writeAll("Theirs");
        auto store = open(duringTheCheck, look == Look::Scan ? 1 : 0);
        filesRead();
        if (duringTheCheck) {
            titlesOfJune(*store); // the check starts behind the first query
        } else {
            writeAll("Theirs");
            if (look == Look::Scan)
                QDir().mkpath(dir.path() + QStringLiteral("/root/added"));
            store->refreshSourcesIfNecessary();
        }
        ASSERT_TRUE(reachedTheFile.tryAcquire(1, testenv::kHangGuardMs));
        store.reset();
        EXPECT_LE(readsAfterClosing.load(), 1);
        const QStringList readBefore = filesRead();
        EXPECT_LT(readBefore.size(), kFiles);
        readLog.whileReading = nullptr;
        whileClosing = nullptr;

        store = open(true);
        QSignalSpy changed(store.get(), &EventStore::storeChanged);
        const QStringList first = titlesOfJune(*store);
        EXPECT_EQ(first.filter(QStringLiteral("Theirs")).size(), readBefore.size()) << "the rows of what was read";
        ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
        EXPECT_EQ(titlesOfJune(*store), titled("Theirs"));
        const QStringList readNext = filesRead();
        EXPECT_EQ(readBefore.size() + readNext.size(), kFiles);
        for (const QString &name : readBefore)
            EXPECT_FALSE(readNext.contains(name)) << qPrintable(name) << " read twice";
    }
}

// A refresh (the return to the front) stamps the files behind the call:
// the call returns while the refresh still reads, queries answer meanwhile
// with what the store had, and what it found is there when its signal comes.
TEST_F(LooksBehind, ARefreshReturnsAtOnceAndItsSignalComesWithWhatItFound)
{
    auto store = open(false);
    ASSERT_EQ(titlesOfJune(*store), titled("Ours"));
    std::atomic_int reads{0};
    QSemaphore refreshReads;
    QSemaphore refreshMayGoOn;
    readLog.whileReading = [&](const QString &) {
        // Only the first read waits: the folder watch may read the files
        // again once the test serves the event loop.
        if (reads++ == 0) {
            refreshReads.release();
            refreshMayGoOn.tryAcquire(1, testenv::kHangGuardMs);
        }
    };
    writeAll("Theirs");
    QSignalSpy refreshed(store.get(), &EventStore::sourcesRefreshed);
    store->refreshSourcesIfNecessary();
    ASSERT_TRUE(refreshReads.tryAcquire(1, testenv::kHangGuardMs));
    EXPECT_EQ(titlesOfJune(*store), titled("Ours")) << "answered while the refresh reads";
    EXPECT_TRUE(refreshed.isEmpty());
    refreshMayGoOn.release();
    ASSERT_TRUE(refreshed.wait(testenv::kHangGuardMs));
    EXPECT_EQ(titlesOfJune(*store), titled("Theirs"));
}

} // namespace
