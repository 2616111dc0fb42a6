// Every file of the calendar fuzzer's seed corpus (and the inputs it found
// that once failed) goes once through the fuzzer's own entry.

#include "tests/fuzz/icsfilefuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(IcsFileCorpus, EveryInputGoesThroughTheFuzzEntry)
{
    const QDir corpus(QStringLiteral(PLOVIK_ICSFILE_CORPUS));
    const QFileInfoList inputs = corpus.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << PLOVIK_ICSFILE_CORPUS;
    for (const QFileInfo &input : inputs) {
        SCOPED_TRACE(input.fileName().toStdString());
        QFile file(input.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_EQ(fuzzCalendarFile(reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size())),
                  0);
    }
}
