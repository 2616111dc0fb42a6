/*
 * Checks saving, removing and committing events through EventManager, and how each store failure
 * is handled: the banner shown, the refresh order, whether the shared manager is rebuilt, and
 * which notifications are posted. The EventSave fixture adds helpers on top of WrapperTest.
 * store() reaches the FakeEventStore behind a wrapper so that failNextSave and failNextCommit can
 * inject errors, and newEvent builds an unsaved event on the home calendar from 09:00 to 10:00 on
 * 20 March. manager() returns the shared manager, so a rebuild shows as a different pointer, and
 * dropManager discards it. Star eligibility, default event length, histories, same-event search
 * and the privacy toast are checked here as well.
 */
#include "wrapperfixture.h"

#include "core/checks/keyutil.h"

namespace {

class EventSave : public WrapperTest
{
protected:
    FakeEventStore &store(const std::shared_ptr<EventManager> &wrapper)
    {
        // The fixture's store factory makes FakeEventStore instances, and failures can only be
        // injected through that type.
        return *dynamic_cast<FakeEventStore *>(wrapper->eventStore().get());
    }
    // A tick and a star not yet saved, then a save that rebuilds the wrapper;
    // the new wrapper, which must hold both marks.
    std::shared_ptr<EventManager> rebuildWithUnsavedMarks()
    {
        auto wrapper = manager();
        wrapper->setCheckWithKey(QStringLiteral("20240320_00:00:00 :A"));
        wrapper->setStarWithEventkey(QStringLiteral("20240320_09:00:00 :B"));
        // A StaleData failure makes the failed save rebuild the manager, which is why the marks
        // must be handed over.
        store(wrapper).failNextSave(StoreError::make(StoreError::StaleData));
        CalendarEvent event = newEvent(wrapper, QStringLiteral("Plan"));
        EXPECT_FALSE(wrapper->eventSave(event, EventSpan::FutureEvents));
        auto rebuilt = manager();
        EXPECT_NE(rebuilt, wrapper);
        EXPECT_TRUE(rebuilt->getCheckWithEventkey(QStringLiteral("20240320_00:00:00 :A")));
        EXPECT_TRUE(rebuilt->getStarWithEventkey(QStringLiteral("20240320_09:00:00 :B")));
        // Returns null when no rebuild happened, so that the callers' ASSERT_TRUE stops the test.
        return rebuilt == wrapper ? nullptr : rebuilt;
    }

    CalendarEvent newEvent(const std::shared_ptr<EventManager> &wrapper, const QString &title)
    {
        CalendarEvent event = CalendarEvent::eventWithEventStore(*wrapper->eventStore());
        event.setCalendar(home);
        event.setTitle(title);
        event.setStartDate(at(2024, 3, 20, 9));
        event.setEndDate(at(2024, 3, 20, 10));
        return event;
    }
};

TEST_F(EventSave, SaveFailuresByCodeAndLanguage)
{
    const QString generic = QStringLiteral("[%1] boom");
    struct Case
    {
        int code;
        const char *language;
        QString banner;
        bool rebuilds;
    };
    // Code 1 always shows the localized EVENTSAVE_RROR_001_MES text. Codes 10 and 11 have a fixed
    // Japanese banner under "ja" and the generic "[code] message" text otherwise, and code 5 is
    // generic even in Japanese. Only codes 1 and 11 rebuild the manager.
    const Case cases[] = {
        {1, "en", QString(), true},
        {1, "ja", QString(), true},
        {10, "ja", QStringLiteral("同じ繰り返し予定が、同じ日になるような移動はできません。"), false},
        {10, "en", generic.arg(10), false},
        {11, "ja", QStringLiteral("カレンダーエラーです。再度操作をお試しください。\n頻発するようであれば、一旦アプリを終了してください。"), true},
        {11, "en", generic.arg(11), true},
        {5, "ja", generic.arg(5), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + c.language);
        setLanguage(QString::fromLatin1(c.language));
        // Banners and posts are cleared for each case, so that each case sees only its own output.
        // The posts are shared under postsMutex.
        shell->clear();
        {
            std::lock_guard lock(postsMutex);
            posts.clear();
        }
        auto wrapper = manager();
        wrapper->setFlgCalNotifDeRefresh(false);
        store(wrapper).failNextSave(StoreError(c.code, QStringLiteral("boom")));
        CalendarEvent event = newEvent(wrapper, QStringLiteral("Plan"));
        EXPECT_FALSE(wrapper->eventSave(event));
        // A failed save leaves the new event without an identifier.
        EXPECT_TRUE(event.eventIdentifier().isEmpty());
        // Nothing changed: no change of our own is announced.
        EXPECT_FALSE(wrapper->flgCalNotifDeRefresh());
        const QString expected = c.code == 1 ? L(QStringLiteral("EVENTSAVE_RROR_001_MES")) : c.banner;
        EXPECT_EQ(shell->banners(), QStringList{expected});
        // Each failure orders exactly one refresh, with the argument 0.
        EXPECT_EQ(shell->refreshOrders(), std::vector<int>{0});
        EXPECT_EQ(manager() != wrapper, c.rebuilds);
        // A rebuild posts NOTIFICATION_FORCE_GO_TODAY, and no other case posts it.
        EXPECT_EQ(recordedPosts().contains(QStringLiteral("NOTIFICATION_FORCE_GO_TODAY")), c.rebuilds);
        // Dropping the manager makes the next case start with a fresh manager under its own
        // language.
        EventManager::dropManager();
    }
}

TEST_F(EventSave, ARebuildKeepsUnsavedTicksAndStars)
{
    const auto rebuilt = rebuildWithUnsavedMarks();
    ASSERT_TRUE(rebuilt);
    // The rebuild saved the handed-over marks, so the new manager has nothing left to write.
    EXPECT_FALSE(rebuilt->isChanged()) << "saved before the rebuild";
}

TEST_F(EventSave, ARebuildWhoseTablesCannotBeSavedHandsThemOverInMemory)
{
    // No save gets through.
    BlockedFolder blocked(DataPaths::documentsDir());
    ASSERT_TRUE(blocked.isBlocked());
    const auto rebuilt = rebuildWithUnsavedMarks();
    ASSERT_TRUE(rebuilt);
    // Still to be written: the next save that can, does.
    EXPECT_TRUE(rebuilt->isChanged());
    blocked.release();
    // Once the folder is writable, autoSaveCheck writes the pending tables, and a relaunch reads
    // the tick back from disk.
    EXPECT_EQ(rebuilt->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_TRUE(relaunch()->getCheckWithEventkey(QStringLiteral("20240320_00:00:00 :A")));
}

TEST_F(EventSave, SuccessfulSaveRecordsHistoriesButNotMarkedTitles)
{
    auto wrapper = manager();
    settings()->setInteger(1, QStringLiteral("USERDEF_C2A_TITLE"));
    // Titles that begin with this mark are saved but kept out of the title history.
    const QString mark = EventManager::checkmark();
    ASSERT_FALSE(mark.isEmpty());
    wrapper->setFlgCalNotifDeRefresh(false);
    CalendarEvent event = newEvent(wrapper, QStringLiteral("Plan"));
    event.setNotes(QStringLiteral("bring cake"));
    EXPECT_TRUE(wrapper->eventSave(event));
    // A successful save sets the refresh flag that a failed save leaves clear.
    EXPECT_TRUE(wrapper->flgCalNotifDeRefresh());
    EXPECT_FALSE(event.eventIdentifier().isEmpty());
    CalendarEvent marked = newEvent(wrapper, mark + QStringLiteral("Done thing"));
    EXPECT_TRUE(wrapper->eventSave(marked));
    EXPECT_EQ(wrapper->getHistoryTitle(), QStringList{QStringLiteral("Plan")});
    EXPECT_EQ(wrapper->getHistoryNotes(), QStringList{QStringLiteral("bring cake")});
    // The title history is also stored in the settings.
    EXPECT_EQ(settings()->mutablearrayForKey(QStringLiteral("USERDEF_TITLE_HISTORY_ARRAY")), QStringList{QStringLiteral("Plan")});
    EXPECT_TRUE(shell->banners().isEmpty());
    EXPECT_TRUE(wrapper->commitEvent());
    // A successful commit posts only the watch notification.
    EXPECT_EQ(recordedPosts(), QStringList{QStringLiteral("NOTIFICATION_SEND_WATCH")});
}

TEST_F(EventSave, APlainSaveThatMovesTheStartAddsThePostponeMemo)
{
    const CalendarEvent added = addEvent(QStringLiteral("Move me"), at(2024, 3, 20, 9), at(2024, 3, 20, 10));
    auto wrapper = manager();
    // With the memo setting on, moving the start of a saved event writes a memo into its notes,
    // which were empty before.
    settings()->userDefault()->setInteger(1, QStringLiteral("USERDEF_SETTINGS_ENKI_MEMO"));
    CalendarEvent event = wrapper->eventWithEventkey(KeyUtil::getKeyWithEvent(added, added.startDate()));
    ASSERT_FALSE(event.isNull());
    event.setStartDate(at(2024, 3, 21, 9));
    event.setEndDate(at(2024, 3, 21, 10));
    ASSERT_TRUE(wrapper->eventSave(event));
    EXPECT_FALSE(event.notes().isEmpty());
}

TEST_F(EventSave, CommitFailureRebuildsReturnsToTodayAndTellsTheWatch)
{
    auto wrapper = manager();
    CalendarEvent event = newEvent(wrapper, QStringLiteral("Plan"));
    ASSERT_TRUE(wrapper->eventSave(event));
    store(wrapper).failNextCommit(StoreError::make(StoreError::IoFailure, QStringLiteral("disk full")));
    EXPECT_FALSE(wrapper->commitEvent());
    // A commit failure shows a fixed Japanese banner, whatever the error text.
    EXPECT_EQ(shell->banners(), QStringList{QStringLiteral("カレンダーエラー。リロードします")});
    EXPECT_NE(manager(), wrapper);
    // The order matters: the return to today is posted before the watch is told.
    EXPECT_EQ(recordedPosts(), QStringList({QStringLiteral("NOTIFICATION_FORCE_GO_TODAY"),
                                            QStringLiteral("NOTIFICATION_SEND_WATCH")}));
}

TEST_F(EventSave, RemovalReportsItsOutcome)
{
    const CalendarEvent added = addEvent(QStringLiteral("Gone"), at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    auto wrapper = manager();
    // Events must come from the wrapper's own store.
    const CalendarEvent gone = wrapper->eventWithEventkey(KeyUtil::getKeyWithEvent(added, added.startDate()));
    ASSERT_FALSE(gone.isNull());
    EXPECT_TRUE(wrapper->eventRemove(gone));
    EXPECT_TRUE(wrapper->flgCalNotifDeRefresh());
    EXPECT_TRUE(shell->banners().isEmpty());

    // A removal the store refuses changes nothing of ours.
    wrapper->setFlgCalNotifDeRefresh(false);
    CalendarEvent unsaved = newEvent(wrapper, QStringLiteral("Never saved"));
    // The event was never saved, so the store refuses it. The flag stays clear and one banner in
    // the generic "[code] message" form is shown.
    EXPECT_FALSE(wrapper->eventRemove(unsaved, EventSpan::FutureEvents));
    EXPECT_FALSE(wrapper->flgCalNotifDeRefresh());
    ASSERT_EQ(shell->banners().size(), 1);
    EXPECT_TRUE(shell->banners().first().startsWith(u'['));
}

TEST_F(EventSave, WhichEventsCanCarryAStar)
{
    setup->addCalendar(QStringLiteral("ro"), QStringLiteral("Read only"), false);
    auto wrapper = manager();
    struct Case
    {
        const char *name;
        QString calendar;
        QDateTime start, end;
        bool allDay;
        bool starrable;
    };
    // An all-day event is starrable only on one day and on a writable calendar. A timed event is
    // starrable up to exactly 24 hours, so one second more fails.
    const Case cases[] = {
        {"one-day all-day", QStringLiteral("home"), at(2024, 3, 20), at(2024, 3, 20, 23, 59, 59), true, true},
        {"two-day all-day", QStringLiteral("home"), at(2024, 3, 20), at(2024, 3, 21, 23, 59, 59), true, false},
        {"all-day read-only", QStringLiteral("ro"), at(2024, 3, 20), at(2024, 3, 20, 23, 59, 59), true, false},
        {"24 hours", QStringLiteral("home"), at(2024, 3, 20, 9), at(2024, 3, 21, 9), false, true},
        {"24 hours and a second", QStringLiteral("home"), at(2024, 3, 20, 9), at(2024, 3, 21, 9, 0, 1), false, false},
    };
    for (const Case &c : cases) {
        CalendarEvent event = CalendarEvent::eventWithEventStore(*wrapper->eventStore());
        event.setCalendar(wrapper->calendarAtCalendarIdentifier(c.calendar));
        event.setStartDate(c.start);
        event.setEndDate(c.end);
        event.setAllDay(c.allDay);
        EXPECT_EQ(wrapper->canStarEvent(event), c.starrable) << c.name;
    }
}

TEST_F(EventSave, DefaultEventLengthByIndex)
{
    auto wrapper = manager();
    // Indexes 0 to 6 map to 0, 15, 30, 45, 60, 90 and 120 minutes. Index 7, past the table, gives
    // -1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 15}, {2, 30}, {3, 45}, {4, 60}, {5, 90}, {6, 120}, {7, -1}};
    for (const auto &[index, minutes] : cases) {
        settings()->setInteger(index, QStringLiteral("SETTINGS_DEFAULT_LENGTH"));
        EXPECT_EQ(wrapper->getDefaultEventLength(), minutes) << index;
    }
}

TEST_F(EventSave, HistoriesHoldTwentyEntriesAlsoAfterLoading)
{
    QStringList stored;
    for (int i = 0; i < 30; ++i)
        stored.append(QStringLiteral("t%1").arg(i));
    settings()->setMutableArray(stored, QStringLiteral("USERDEF_TITLE_HISTORY_ARRAY"));
    auto wrapper = manager();
    const QStringList history = wrapper->getHistoryTitle();
    // Of the 30 stored titles, oldest first, loading keeps the 20 newest and reverses them, so t29
    // comes first and t10 last.
    ASSERT_EQ(history.size(), 20);
    EXPECT_EQ(history.first(), QStringLiteral("t29"));
    EXPECT_EQ(history.last(), QStringLiteral("t10"));

    wrapper->saveHistoryNotesFromArray({QStringLiteral("newest"), QStringLiteral("older"), QStringLiteral("newest")});
    // A repeated entry keeps only its first and newest place, so "newest" appears once.
    EXPECT_EQ(wrapper->getHistoryNotes(), QStringList({QStringLiteral("newest"), QStringLiteral("older")}));
    // The settings hold the history in the reverse order, oldest first.
    EXPECT_EQ(settings()->mutablearrayForKey(QStringLiteral("USERDEF_NOTES_HISTORY")),
              QStringList({QStringLiteral("older"), QStringLiteral("newest")}));
}

TEST_F(EventSave, SearchSameEventNeedsExactlyOneMatch)
{
    const CalendarEvent one = addEvent(QStringLiteral("Twin"), at(2024, 3, 20, 9), at(2024, 3, 20, 10));
    auto wrapper = manager();
    EXPECT_EQ(wrapper->searchSameEvent(one).eventIdentifier(), one.eventIdentifier());
    addEvent(QStringLiteral("Twin"), at(2024, 3, 20, 9), at(2024, 3, 20, 10));
    wrapper->clearEventCashe();
    // After a second event with the same title and times is added and the cache is cleared, two
    // events match and the search gives nothing.
    EXPECT_TRUE(wrapper->searchSameEvent(one).isNull());
}

TEST_F(EventSave, WithoutAccessThePrivacyToastComesFromTheFourthWrapperOn)
{
    setup->setDefaultCalendarIdentifier(QString());
    // Every store made after this point denies access, and there is no default calendar.
    standIns.storeFactory = [disk = disk] {
        auto *store = new FakeEventStore(disk);
        store->setAccessGranted(false);
        return EventStore::adopt(store);
    };
    // The first wrapper comes with the start, two more after it.
    relaunch();
    for (int creation = 1; creation <= 3; ++creation) {
        if (creation > 1)
            EventManager::dropManager();
        // The test depends on the store proposing no calendar when access is denied.
        if (!manager()->eventStore()->defaultCalendarForNewEvents().isNull())
            GTEST_SKIP() << "the fake store proposes a calendar without access";
    }
    // Each of the first three wrappers counts one skip, which stops at 3.
    EXPECT_EQ(settings()->integerForKey(QStringLiteral("ENABLE_PRIVACY_MESSAGE_3times_SKIP")), 3);
    testenv::pumpTurns();
    // No toast is shown while skips are being counted.
    EXPECT_TRUE(recordedToasts().isEmpty());
    EventManager::dropManager();
    manager();
    // Three seconds later.
    clock->advanceMSecs(2999);
    testenv::pumpTurns();
    EXPECT_TRUE(recordedToasts().isEmpty());
    clock->advanceMSecs(1);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !recordedToasts().isEmpty(); }));
    EXPECT_EQ(recordedToasts(), QStringList{L(QStringLiteral("ENABLE_PRIVACY_MESSAGE"))});
}

} // namespace
