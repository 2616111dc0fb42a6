// The saves alone, over a small index of their own: what each case stages
// and in which order, and that a stale event is refused before anything is.

#include "platform/ics/icsadapter.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventsaves.h"
#include "platform/ics/icsfolderreader.h"
#include "platform/ics/icsfolderwatcher.h"
#include "platform/ics/icsstagedfiles.h"
#include "tests/platform/ics/icstestfiles.h"

#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives IcsEventSaves directly against a fake index and a real IcsStagedFiles, so each test can
// read back which files a save or removal staged, in what order, and with what text. FakeIndex
// keeps file texts by path and reparses a file into series whenever it is added or staged, giving
// that file's series a fresh revision so that an event read earlier no longer matches. The saves
// call back into the index through indexStaged, which records the staging order in the public
// staged list. NoCommits accepts every path and ignores writes and removals.
constexpr quint64 kInstance = 7;
const QString kCalendar = QStringLiteral("cal");

// A file of one series, every day at nine from the first of March.
QByteArray dailyAt9(const QByteArray &title)
{
    // icstest::calendar wraps a single event whose UID is daily; occurrenceOn looks the series up
    // as cal:daily, so the UID and that key must change together.
    return icstest::calendar(icstest::event(
        "daily", "SUMMARY:" + title + "\nDTSTART:20260301T090000\nDTEND:20260301T100000\nRRULE:FREQ=DAILY"));
}

// Files by path, their series by key, and the files staged in their order.
class FakeIndex : public IcsSaveIndex
{
public:
    // Holds a reference to the staged files, so they must outlive the index; the fixture declares
    // stagedFiles before index for this reason.
    FakeIndex(const QString &folderPath, const IcsStagedFiles &staged) : m_staged(staged)
    {
        m_folder.calendar = EventCalendar(kCalendar, QStringLiteral("Calendar"), true);
        m_folder.path = folderPath;
    }

    // Adding a path that is already known replaces its text and reindexes it, dropping the file's
    // old series; the stale-event test relies on this to make an earlier read out of date.
    void addFile(const QString &path, const QByteArray &text)
    {
        m_texts.insert(path, text);
        index(path);
    }

    // Only the one calendar identifier resolves; any other identifier yields null, as an unknown
    // calendar would.
    const IcsCalendarFolder *folder(const QString &calendarIdentifier) const override
    {
        return calendarIdentifier == kCalendar ? &m_folder : nullptr;
    }
    std::shared_ptr<IcsStoredSeries> seriesFor(const QString &key) override { return m_series.value(key); }
    // An event is current only while its series still exists under the key and carries the
    // revision the event was read with.
    bool isCurrent(const QString &key, quint64 revision) const override
    {
        const std::shared_ptr<IcsStoredSeries> series = m_series.value(key);
        return series && series->revision == revision;
    }
    // Lookup by identifier always returns a null event here.
    CalendarEvent eventWithIdentifier(const QString &) override { return {}; }
    // Builds an occurrence the way the store hands one out: times from instanceTimes, and a store
    // state carrying kInstance, the series key, its UID, the occurrence time and the series
    // revision, which are the values the saves compare when deciding whether an event is stale.
    CalendarEvent occurrenceEvent(const IcsStoredSeries &series, qint64 occurrence) const override
    {
        const auto [start, end] =
            IcsStoredSeries::instanceTimes(series.allDay, series.zone, occurrence, series.length, series.nominalDays);
        CalendarEvent event;
        event.setTitle(series.data.master.summary);
        event.setCalendar(m_folder.calendar);
        event.setStartDate(QDateTime::fromSecsSinceEpoch(start));
        event.setEndDate(QDateTime::fromSecsSinceEpoch(end));
        event.setRecurrenceRules(IcsAdapter::rulesOf(series.data.master.ruleTexts));
        CalendarEvent::StoreState state;
        state.storeInstance = kInstance;
        state.eventIdentifier = series.key;
        state.calendarItemIdentifier = series.uid;
        state.occurrenceDate = QDateTime::fromSecsSinceEpoch(occurrence);
        state.revision = series.revision;
        event.setStoreState(state);
        return event;
    }
    // An unknown path gives nullopt rather than empty text, so an absent file is not mistaken for
    // an empty one.
    std::optional<QByteArray> currentText(const QString &path) const override
    {
        return m_texts.contains(path) ? std::optional(m_texts.value(path)) : std::nullopt;
    }
    // Counts the series keys recorded for the path; an unknown path gives 0.
    qsizetype seriesInFile(const QString &path) const override { return m_keysOfFile.value(path).size(); }
    bool knowsFile(const QString &path) const override { return m_texts.contains(path); }
    std::optional<IcsFileStamp> stampOnDisk(const QString &) const override { return std::nullopt; }
    // The path must already be staged, since find is dereferenced unchecked; the staged text then
    // replaces the index's copy and is reparsed, much as the real index would after a save.
    void indexStaged(const QString &path, const QString &) override
    {
        staged.append(path);
        m_texts.insert(path, m_staged.find(path)->text);
        index(path);
    }

    QStringList staged;

private:
    // The file's old keys are taken out first so that series which vanished from it are dropped.
    // The revision rises once per call; for example SetUp indexes walk.ics at revision 1, and
    // re-adding it moves its series to 2. Series of other files keep their revision.
    void index(const QString &path)
    {
        for (const QString &key : m_keysOfFile.take(path))
            m_series.remove(key);
        ++m_revision;
        for (const std::shared_ptr<IcsStoredSeries> &series : IcsFolderReader::prepareSeries(
                 path, kCalendar, IcsCalendarFile::parse(m_texts.value(path)).series)) {
            series->derive(0);
            series->revision = m_revision;
            m_series.insert(series->key, series);
            m_keysOfFile[path].append(series->key);
        }
    }

    // Declaration order is construction order: m_staged is bound before anything else is set up.
    const IcsStagedFiles &m_staged;
    IcsCalendarFolder m_folder;
    QHash<QString, QByteArray> m_texts;
    QHash<QString, std::shared_ptr<IcsStoredSeries>> m_series;
    QHash<QString, QStringList> m_keysOfFile;
    quint64 m_revision = 0;
};

// A commit never runs here.
class NoCommits : public IcsCommittedFiles
{
public:
    bool isInsideRoot(const QString &, const QString &) const override { return true; }
    void fileWritten(const QString &) override {}
    void fileRemoved(const QString &) override {}
};

class EventSavesTest : public ::testing::Test
{
protected:
    // ASSERT only returns from SetUp; gtest then skips the test body, so addFile never runs on an
    // invalid directory.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        index.addFile(path, dailyAt9("Walk"));
    }

    // The series' occurrence of that day, as the store hands it out.
    CalendarEvent occurrenceOn(const QDate &day)
    {
        // Keys are the calendar identifier, a colon and the UID.
        const std::shared_ptr<IcsStoredSeries> series = index.seriesFor(kCalendar + QStringLiteral(":daily"));
        // Nine o'clock on the given day is that day's DTSTART, so for 4 March 2026 this is the
        // fourth occurrence of the series.
        return index.occurrenceEvent(*series, QDateTime(day, QTime(9, 0)).toSecsSinceEpoch());
    }

    // Order matters here: path reads dir, the watcher is parented to owner, and index and saves
    // hold references to stagedFiles, which must therefore be built before them.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/walk.ics");
    IcsFolderStoreOptions options;
    NoCommits committed;
    QObject owner;
    IcsFolderWatcher watcher{&owner, [](const IcsWatchedChanges &) {}, [] {}};
    IcsStagedFiles stagedFiles{options, committed, watcher};
    FakeIndex index{dir.path(), stagedFiles};
    // Events stamped with any other store instance are refused as stale.
    IcsEventSaves saves{index, stagedFiles, kInstance};
};

TEST_F(EventSavesTest, SplitStagesTheEndOfTheSeriesBeforeTheRestInANewFile)
{
    // The fourth day leaves the first three occurrences to the old series.
    CalendarEvent later = occurrenceOn(QDate(2026, 3, 4));
    later.setTitle(QStringLiteral("Run"));
    StoreError error;

    // save updates the event it is given, which is why later is checked after the call.
    ASSERT_TRUE(saves.save(later, EventSpan::FutureEvents, &error)) << error.localizedDescription().toStdString();

    // The old series ends first, so that the index never holds the rest twice.
    ASSERT_EQ(index.staged.size(), 2);
    // The original file is staged before the new one.
    EXPECT_EQ(index.staged[0], path);
    const QString rest = index.staged[1];
    EXPECT_NE(rest, path);
    EXPECT_EQ(QFileInfo(rest).path(), dir.path());
    EXPECT_TRUE(stagedFiles.find(path)->text.contains("UNTIL=")) << stagedFiles.find(path)->text.toStdString();
    EXPECT_TRUE(stagedFiles.find(rest)->text.contains("SUMMARY:Run"));
    // Handed back: the rest's first occurrence.
    EXPECT_EQ(later.title(), QStringLiteral("Run"));
    // The rest gets a new series key, distinct from the original.
    EXPECT_NE(later.eventIdentifier(), kCalendar + QStringLiteral(":daily"));
    EXPECT_EQ(later.startDate(), QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
}

TEST_F(EventSavesTest, RemovingTheFollowingOccurrencesEndsTheSeriesInItsOwnFile)
{
    StoreError error;

    // Removing from a later day onwards only shortens the old series, so one file is staged and
    // its title stays.
    ASSERT_TRUE(saves.remove(occurrenceOn(QDate(2026, 3, 4)), EventSpan::FutureEvents, &error));

    EXPECT_EQ(index.staged, QStringList{path});
    EXPECT_TRUE(stagedFiles.find(path)->text.contains("UNTIL="));
    EXPECT_TRUE(stagedFiles.find(path)->text.contains("SUMMARY:Walk"));
}

TEST_F(EventSavesTest, StaleEventsAreRefusedBeforeAnythingIsStaged)
{
    // Stale in one way: stamped by a different store instance.
    CalendarEvent otherStore = occurrenceOn(QDate(2026, 3, 4));
    CalendarEvent::StoreState state = otherStore.storeState();
    state.storeInstance = kInstance + 1;
    otherStore.setStoreState(state);
    // Stale in another way: read at the revision that the next line's rewrite replaces.
    CalendarEvent readBeforeAChange = occurrenceOn(QDate(2026, 3, 4));
    index.addFile(path, dailyAt9("Swim"));

    // Each event is copied in turn, and a fresh error per round keeps one round's code from
    // passing the next.
    for (CalendarEvent event : {otherStore, readBeforeAChange}) {
        StoreError error;
        EXPECT_FALSE(saves.save(event, EventSpan::ThisEvent, &error));
        EXPECT_EQ(error.code(), StoreError::StaleData);
        EXPECT_FALSE(saves.remove(event, EventSpan::ThisEvent, &error));
        EXPECT_EQ(error.code(), StoreError::StaleData);
    }
    // Refusal happens before any staging, so neither event leaves a file staged.
    EXPECT_TRUE(index.staged.isEmpty());
}

} // namespace
