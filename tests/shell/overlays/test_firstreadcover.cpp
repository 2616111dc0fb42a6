// A first start on calendars the cache of parsed files holds nothing of:
// the window shows at once, under the wait view with a line that the
// calendars are being read for the first time and how far (files read of
// files found), the count moving as files are read; today's list fills once
// the reading ends. The reading is held through the store's options. The
// covered window in two skins, English and Japanese, for review:
// <build>/gallery/firstread_sheet.png, its texts read whole.

#include "platform/ics/icsfolderstore.h"
#include "shell/overlays/firstreadcover.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/shell/app/delegatefixture.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/style/stylemanager.h"

#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

namespace {

constexpr int kFiles = 40;
// Tuesday 15 December 2026: a two-digit month and day.
const QDate kToday(2026, 12, 15);

// Holds the store's reading: a file is parsed only once let through, and
// every one the store began to parse is named; a store that closes lets
// the files under way through.
struct ReadGate
{
    void operator()(const QString &path)
    {
        std::unique_lock lock(mutex);
        passage.wait(lock, [this] { return open || closing || passed < allowed; });
        if (!closing)
            ++passed;
        parsed.insert(QFileInfo(path).fileName());
    }
    void let(int files, bool all = false)
    {
        {
            std::lock_guard lock(mutex);
            allowed = files;
            open = all;
        }
        passage.notify_all();
    }
    void close()
    {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        passage.notify_all();
    }
    QSet<QString> taken()
    {
        std::lock_guard lock(mutex);
        return std::exchange(parsed, {});
    }

    std::mutex mutex;
    std::condition_variable passage;
    int allowed = 0;
    int passed = 0;
    bool open = false;
    bool closing = false;
    QSet<QString> parsed;
};

class FirstReadStartTest : public DelegateTest
{
protected:
    FirstReadStartTest()
    {
        standIns.storeFactory = [this] {
            IcsFolderStore::Options options;
            QDir().mkpath(dir.filePath(QStringLiteral("cache")));
            options.cachePath = dir.filePath(QStringLiteral("cache/calendars.sqlite"));
            options.checkBehind = true;
            options.firstReadBehind = true;
            options.fileRead = [gate = gate](const QString &path) { (*gate)(path); };
            options.closing = [gate = gate] { gate->close(); };
            return EventStore::adopt(new IcsFolderStore({dir.filePath(QStringLiteral("calendars"))}, options));
        };
    }

    void SetUp() override
    {
        // Before the fixture's start makes the store.
        const QString folder = dir.filePath(QStringLiteral("calendars/home"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // One event a day from the fixture's today on, the dentist's today.
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray start = kToday.addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T150000";
            const QByteArray title = i == 0 ? "Dentist" : "Walk " + QByteArray::number(i);
            QFile file(folder + QStringLiteral("/event-%1.ics").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(icstest::calendar(icstest::event("event-" + QByteArray::number(i),
                                                        "SUMMARY:" + title + "\nDTSTART:" + start + "\nDURATION:PT1H")));
        }
        DelegateTest::SetUp();
        time->setClock(QDateTime(kToday, QTime(10, 0)));
        // No calendar chosen yet: the first start shows every one.
        settings()->userDefault()->removeObjectForKey(QStringLiteral("choiceCalendarName"));
    }

    void TearDown() override
    {
        gate->let(0, true);
        DelegateTest::TearDown();
    }

    QLabel *note() const { return delegate->overlays().waitView().noteLabel(); }
    QString firstTitleToday() const
    {
        PlovikViewController *today = list(0);
        return today ? today->getEventSection(today->ROW_NO_ALLDAY(), 0).title() : QString();
    }

    // The line on the wait view once it says that.
    bool lineSays(const QString &text)
    {
        return testenv::pumpUntil([&] {
            time->advanceSeconds(FirstReadCover::kRefreshMs / 1000.0);
            return delegate->overlays().isShowWaitView() && note() && note()->isVisible() && note()->text() == text;
        });
    }

    QTemporaryDir dir;
    std::shared_ptr<ReadGate> gate = std::make_shared<ReadGate>();
};

TEST_F(FirstReadStartTest, TheWindowShowsAtOnceWithTheLineAndItsCountAndTheListAfterTheReading)
{
    launch();
    EXPECT_TRUE(delegate->window().isVisible());
    ASSERT_TRUE(lineSays(QStringLiteral("Reading your calendars for the first time: 0 of 40 files")))
        << (note() ? note()->text().toStdString() : std::string("no line"));
    EXPECT_TRUE(firstTitleToday().isEmpty());

    // The count moves as files are read.
    gate->let(10);
    ASSERT_TRUE(lineSays(QStringLiteral("Reading your calendars for the first time: 10 of 40 files")))
        << note()->text().toStdString();
    gate->let(25);
    ASSERT_TRUE(lineSays(QStringLiteral("Reading your calendars for the first time: 25 of 40 files")))
        << note()->text().toStdString();
    EXPECT_TRUE(firstTitleToday().isEmpty());

    // The end of the reading takes the cover away, and today's list shows
    // the dentist.
    gate->let(0, true);
    ASSERT_TRUE(testenv::pumpUntil([&] {
        time->advanceSeconds(0.25);
        settle();
        return !delegate->overlays().isShowWaitView() && firstTitleToday() == QStringLiteral("Dentist");
    }));
    EXPECT_TRUE(delegate->overlays().waitView().note().isEmpty());
}

// A quit while the first read goes on ends without waiting for the rest of
// the files; the next start goes on from what was read: it parses only the
// files the first did not.
TEST_F(FirstReadStartTest, AQuitDuringTheFirstReadLeavesOnlyTheRestToTheNextStart)
{
    launch();
    gate->let(15);
    ASSERT_TRUE(lineSays(QStringLiteral("Reading your calendars for the first time: 15 of 40 files")));
    bool ended = false;
    delegate->lifecycle().quit([&ended] { ended = true; });
    ASSERT_TRUE(testenv::pumpUntil([&] {
        time->advanceSeconds(0.1);
        return ended;
    }));
    delegate.reset();
    EventManager::dropManager();
    const QSet<QString> first = gate->taken();
    EXPECT_GE(first.size(), 15);
    EXPECT_LT(first.size(), kFiles);

    gate = std::make_shared<ReadGate>();
    gate->let(0, true);
    makeDelegate();
    launch();
    ASSERT_TRUE(testenv::pumpUntil([&] {
        time->advanceSeconds(0.25);
        settle();
        return !delegate->overlays().isShowWaitView() && firstTitleToday() == QStringLiteral("Dentist");
    }));
    const QSet<QString> second = gate->taken();
    EXPECT_FALSE(second.intersects(first));
    EXPECT_EQ(first.size() + second.size(), kFiles);
}

// The covered window, in two skins, English and Japanese.
TEST_F(FirstReadStartTest, Sheet)
{
    QList<QImage> panels;
    QStringList captions;
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        for (const qint64 skin : {0, 1}) {
            setLanguage(language);
            StyleManager::sharedManager().setStyleType(skin);
            // The first-run walkthrough of a Japanese start would lie over it.
            settings()->setBool(true, QStringLiteral("DISPLAYED_buildIntro"));
            delegate.reset();
            EventManager::dropManager();
            QDir(dir.filePath(QStringLiteral("cache"))).removeRecursively();
            gate = std::make_shared<ReadGate>();
            gate->let(7);
            makeDelegate();
            launch();
            const QString expected = language == QStringLiteral("ja")
                ? QStringLiteral("カレンダーを初めて読み込んでいます：7 / 40 ファイル")
                : QStringLiteral("Reading your calendars for the first time: 7 of 40 files");
            ASSERT_TRUE(lineSays(expected)) << note()->text().toStdString();
            time->advanceSeconds(1);
            panels << gallery::picture(&delegate->window());
            captions << QStringLiteral("%1, skin %2").arg(language).arg(skin);
            gate->let(0, true);
            ASSERT_TRUE(testenv::pumpUntil([&] {
                time->advanceSeconds(0.25);
                settle();
                return !delegate->overlays().isShowWaitView();
            }));
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/firstread_sheet.png"), panels, captions,
                                   delegate->window().size(), 4));
}

} // namespace
