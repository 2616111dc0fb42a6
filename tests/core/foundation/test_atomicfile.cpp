/*
 * Checks AtomicFile on Linux. write replaces a file's whole content and leaves it readable by the
 * owner only. read accepts only plain, non-link files within a size bound, and leaves the output
 * untouched and fills an error when it refuses. setAside moves a file to a new unique name.
 * removeStaleTemporaries deletes old temporaries named after the file plus a six-character suffix.
 * Pipes, a device, atomic swaps and back-dated files are made with mkfifo, symlinks, renameat2 and
 * utimensat.
 */
#include "core/foundation/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(AtomicFile, WriteReplacesTheWholeFileUserOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("values.json");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new one, so any tail left behind by an in-place write
    // would show in the read.
    old.write("a much longer old content");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    ASSERT_TRUE(AtomicFile::write(path, "new"));
    QByteArray content;
    ASSERT_TRUE(AtomicFile::read(path, &content));
    EXPECT_EQ(content, "new");
    // The file had been made readable by others beforehand. After the write the group and other
    // read bits are clear, so the old mode is not kept.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(AtomicFile, ReadTakesOnlyPlainFilesWithinTheBound)
{
    // What another process left at the path: a pipe would block the open, a
    // device would never end.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath("device");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString large = dir.filePath("large");
    // The file is exactly 100 bytes. A bound of 99 is refused and a bound of 100 is accepted, so
    // the bound is inclusive.
    ASSERT_TRUE(AtomicFile::write(large, QByteArray(100, 'x')));

    const struct
    {
        QString path;
        qint64 maxSize;
    } refused[] = {{fifo, 1024}, {device, 1024}, {large, 99}, {dir.filePath("missing"), 1024}, {dir.path(), 1024}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        // The buffer is filled in advance, to show that a refused read does not overwrite it.
        QByteArray content = "untouched";
        QString error;
        EXPECT_FALSE(AtomicFile::read(c.path, &content, c.maxSize, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(content, "untouched");
    }
    QByteArray content;
    EXPECT_TRUE(AtomicFile::read(large, &content, 100));
    EXPECT_EQ(content.size(), 100);
}

TEST(AtomicFile, ReadRefusesASymbolicLink)
{
    // A link can point the reader at any file of the user.
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere");
    ASSERT_TRUE(AtomicFile::write(target, "private"));
    const QString link = dir.filePath("values.json");
    ASSERT_TRUE(QFile::link(target, link));
    QByteArray content;
    QString error;
    EXPECT_FALSE(AtomicFile::read(link, &content, 1024, &error));
    EXPECT_TRUE(content.isEmpty());
    EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
}

TEST(AtomicFile, APipeSwappedInWhileReadingNeverBlocksTheReader)
{
    // Another program swaps a pipe and a plain file at the path, over and over;
    // a reader that checks the path and then opens it blocks on the pipe.
    QTemporaryDir dir;
    // The raw encoded names are kept because renameat2 and open take byte paths.
    const QByteArray path = QFile::encodeName(dir.filePath("values.json"));
    const QByteArray spare = QFile::encodeName(dir.filePath("spare"));
    ASSERT_TRUE(AtomicFile::write(QFile::decodeName(path), "{}"));
    ASSERT_EQ(::mkfifo(spare.constData(), 0600), 0);

    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::atomic<bool> blocked = false;
    // The regular file and the fifo swap names atomically, over and over, so at any moment the
    // path may be either one.
    std::thread swapper([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, spare.constData(), RENAME_EXCHANGE);
    });
    // Frees a reader stuck on the pipe by opening its other end, and says so.
    std::thread watchdog([&] {
        int seen = -1;
        for (int tick = 1; !stop; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (tick % 50 != 0)
                continue;
            // The !stop test keeps the normal end of the loop from being counted as a block.
            if (reads == seen && !stop) {
                blocked = true;
                stop = true;
                for (const QByteArray &name : {path, spare}) {
                    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
            seen = reads;
        }
    });
    int plain = 0;
    for (int i = 0; i < 20000 && !stop; ++i, ++reads) {
        QByteArray content;
        if (AtomicFile::read(QFile::decodeName(path), &content, 1024) && content == "{}")
            ++plain;
    }
    stop = true;
    swapper.join();
    watchdog.join();
    EXPECT_FALSE(blocked) << "a read blocked on the pipe";
    // At least one read must still return the real content, so the test cannot pass by refusing
    // everything.
    EXPECT_GT(plain, 0);
}

TEST(AtomicFile, DamagedFilesAreSetAsideNeverOverEachOther)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("saveCheckdata.plist");
    QStringList aside;
    // Each round writes new content and sets it aside. The second move must not land on the first
    // one's name.
    for (const QByteArray content : {"first", "second"}) {
        ASSERT_TRUE(AtomicFile::write(path, content));
        aside.append(AtomicFile::setAside(path));
        ASSERT_FALSE(aside.back().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
    }
    ASSERT_NE(aside[0], aside[1]);
    QByteArray content;
    ASSERT_TRUE(AtomicFile::read(aside[0], &content));
    EXPECT_EQ(content, "first");
    // Setting aside a missing file returns an empty name.
    EXPECT_TRUE(AtomicFile::setAside(dir.filePath("missing")).isEmpty());
}

TEST(AtomicFile, OnlyStaleTemporariesOfTheFileItselfAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("values.json");
    ASSERT_TRUE(AtomicFile::write(path, "{}"));
    const auto make = [&](const QString &name, int ageSeconds) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(AtomicFile::write(file, "partial"));
        // The access and modification times are both moved back by ageSeconds.
        const struct timespec times[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    constexpr int kOld = 3600;
    make("values.json.AbCdEf", kOld);             // left by a killed write
    make("values.json.GhIjKl", 0);                // a write going on now
    make("values.json.AbCdEfg", kOld);            // not our pattern
    make("other.json.AbCdEf", kOld);              // another file's
    make("values.json.unreadable-20260101", kOld); // a damaged copy set aside
    ASSERT_TRUE(QFile::link(dir.filePath("other.json.AbCdEf"), dir.filePath("values.json.MnOpQr")));

    // Only "values.json.AbCdEf" is both old and of the right form. The fresh temporary, the
    // seven-character suffix, the other file's temporary, the set-aside copy and the symlink that
    // matches the pattern all stay.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(path), 1);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System);
    left.sort();
    EXPECT_EQ(left, QStringList({"other.json.AbCdEf", "values.json", "values.json.AbCdEfg", "values.json.GhIjKl",
                                 "values.json.MnOpQr", "values.json.unreadable-20260101"}));
    // Under the file's lock no write can be going on: age does not matter.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(path, std::chrono::seconds(0)), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("values.json.GhIjKl")));
    EXPECT_TRUE(QFile::exists(path));
}
