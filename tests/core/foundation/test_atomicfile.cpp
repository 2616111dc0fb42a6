#include "core/foundation/atomicfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(AtomicFile, WriteReplacesTheWholeFileUserOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("values.json");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("a much longer old content");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    ASSERT_TRUE(AtomicFile::write(path, "new"));
    QByteArray content;
    ASSERT_TRUE(AtomicFile::read(path, &content));
    EXPECT_EQ(content, "new");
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
    ASSERT_TRUE(AtomicFile::write(large, QByteArray(100, 'x')));

    const struct
    {
        QString path;
        qint64 maxSize;
    } refused[] = {{fifo, 1024}, {device, 1024}, {large, 99}, {dir.filePath("missing"), 1024}, {dir.path(), 1024}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.path.toStdString());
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
