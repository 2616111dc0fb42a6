// Images by name: the user's override folder, one normalisation form for
// names, the cache, and files that are not images.

#include "tests/support/environmentfixture.h"
#include "toolkit/images/imagestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kComposed = QString::fromUtf8("colors_Green_TOPバー.png").normalized(QString::NormalizationForm_C);
const QString kDecomposed = kComposed.normalized(QString::NormalizationForm_D);

void writeImage(const QString &path, QColor colour, QSize size = QSize(8, 6))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// The user's image folder is a temporary one for the case.
class ImageStoreTest : public EnvironmentTest
{
protected:
    ImageStoreTest()
    {
        standIns.above.push_back({[dir = m_dir.path()] { ImageStore::sharedInstance().setOverrideDir(dir); },
                                  [] { ImageStore::sharedInstance().setOverrideDir(QString()); }});
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        EnvironmentTest::SetUp();
    }

    QTemporaryDir m_dir;
};

TEST_F(ImageStoreTest, ComposedAndDecomposedSpellingsMeet)
{
    ASSERT_NE(kComposed, kDecomposed);
    for (const QString &fileName : {kComposed, kDecomposed}) {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        writeImage(m_dir.filePath(fileName), Qt::red);
        ImageStore::sharedInstance().clearCache();
        for (const QString &asked : {kComposed, kDecomposed}) {
            const QImage image = ImageStore::sharedInstance().imageNamed(asked);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
        }
    }
}

TEST_F(ImageStoreTest, OverrideImagesAreTwiceTheirLogicalSize)
{
    writeImage(m_dir.filePath(QStringLiteral("x.png")), Qt::blue, QSize(20, 10));
    const QImage image = ImageStore::sharedInstance().imageNamed(QStringLiteral("x.png"));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(10, 5));
}

TEST_F(ImageStoreTest, CachesUntilCleared)
{
    const QString path = m_dir.filePath(QStringLiteral("c.png"));
    writeImage(path, Qt::green);
    EXPECT_EQ(ImageStore::sharedInstance().imageNamed(QStringLiteral("c.png")).pixelColor(0, 0), QColor(Qt::green));
    writeImage(path, Qt::yellow);
    EXPECT_EQ(ImageStore::sharedInstance().imageNamed(QStringLiteral("c.png")).pixelColor(0, 0), QColor(Qt::green));
    ImageStore::sharedInstance().clearCache();
    EXPECT_EQ(ImageStore::sharedInstance().imageNamed(QStringLiteral("c.png")).pixelColor(0, 0), QColor(Qt::yellow));
}

TEST_F(ImageStoreTest, AnUncachedReadKeepsNothingAndServesACachedImage)
{
    const QString path = m_dir.filePath(QStringLiteral("u.png"));
    writeImage(path, Qt::green);
    const QImage read = ImageStore::sharedInstance().imageNamedUncached(QStringLiteral("u.png"));
    EXPECT_EQ(read.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(read.devicePixelRatio(), 2.0);
    writeImage(path, Qt::yellow);
    EXPECT_EQ(ImageStore::sharedInstance().imageNamed(QStringLiteral("u.png")).pixelColor(0, 0), QColor(Qt::yellow))
        << "the uncached read left nothing behind";
    writeImage(path, Qt::red);
    EXPECT_EQ(ImageStore::sharedInstance().imageNamedUncached(QStringLiteral("u.png")).pixelColor(0, 0),
              QColor(Qt::yellow))
        << "an image already cached is handed out as it stands";
    EXPECT_TRUE(ImageStore::sharedInstance().imageNamedUncached(QStringLiteral("no_such_image.png")).isNull());
}

TEST_F(ImageStoreTest, UnknownEmptyAndBrokenNamesGiveNoImage)
{
    EXPECT_TRUE(ImageStore::sharedInstance().imageNamed(QStringLiteral("no_such_image.png")).isNull());
    EXPECT_TRUE(ImageStore::sharedInstance().imageNamed(QString()).isNull());
    QFile broken(m_dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(ImageStore::sharedInstance().imageNamed(QStringLiteral("broken.png")).isNull());
}

} // namespace
