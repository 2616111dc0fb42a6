// The four swipes of a day list's rows, driven with the mouse: tick, delete,
// the postpone menu and the hand-over, the spring back, scrolling, the
// settings behind the swipes, and swipes that a reload overtakes.

#include "tests/daylist/rows/rowactionsfixture.h"

#include "core/store/recurrencerule.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QDateTime today(int h, int mi = 0)
{
    // A moment on 20 March, the day openDay(0) shows.
    return at(2024, 3, 20, h, mi);
}

// The two earliest rows of the timed section.
const IndexPath kFirstTimed{1, 0};
const IndexPath kSecondTimed{1, 1};

class RowSwipes : public RowActionsTest
{
};

TEST_F(RowSwipes, ARightSwipePastAFifthTicksTheOccurrence)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), today(12));
    addTimed(QStringLiteral("Lunch"), today(13));
    remind(dentist);
    PlovikViewController *list = openDay(0);
    // Dentist at 12:00 sorts before Lunch at 13:00.
    ASSERT_EQ(rowTitles(list, 1), (QStringList{"Dentist", "Lunch"}));
    RootViewCell *row = rowAt(list, kFirstTimed);
    // The header-reload count before the swipe, for comparison after the tick.
    const qsizetype headerReloads = host.matching(QStringLiteral("resetMaseterScDate")).size();

    // Half the row's width to the right, with false keeping the button down, so the band colour
    // can be read mid-drag.
    swipe(list, kFirstTimed, 0.5, false);
    EXPECT_EQ(row->swipeBandColor(), SwipeStates::kCheckColor);
    mouse.release(200);
    // 200 ms after release the tick has not landed. It lands between 200 and 330 ms, once the row
    // is back at rest.
    step(200);
    EXPECT_FALSE(manager()->getCheckWithEvent(dentist, list->todayDate())) << "only once the row is back";
    step(130);

    EXPECT_TRUE(manager()->getCheckWithEvent(dentist, list->todayDate()));
    EXPECT_FALSE(manager()->isChanged()) << "saved";
    EXPECT_TRUE(notifications->pendingNotificationRequests().isEmpty()) << "its reminder withdrawn";
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_CHECK)});
    // Lunch is the one open task left, and the tab badge shows "1".
    EXPECT_EQ(list->content().unCompTaskCnt(), 1);
    EXPECT_EQ(host.tabBadges.value(list), QStringLiteral("1"));
    // One dot refresh for offset 0, today.
    EXPECT_EQ(host.matching(QStringLiteral("refreshMiniCalDot:0")).size(), 1);
    // With ticked events hidden, the row slides out to the right.
    step(100);
    EXPECT_GT(row->x(), 0);
    step(400);
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Lunch"});
    // The row leaves without a refresh order for the day.
    EXPECT_TRUE(host.refreshOrders.isEmpty());
    EXPECT_GT(host.matching(QStringLiteral("resetMaseterScDate")).size(), headerReloads) << "the header half a second later";
    // Input is no longer blocked once the slide is over.
    EXPECT_FALSE(InputBlocker::instance().isBlocking());
}

TEST_F(RowSwipes, WithTickedEventsShownATickOrUntickReloadsTheDay)
{
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    const CalendarEvent done = addTimed(QStringLiteral("Done"), today(12));
    // Done is ticked under today (10:00 on the 20th) before the list opens.
    manager()->setCheckWithEvent(done, today(10));
    addTimed(QStringLiteral("Open"), today(13));
    PlovikViewController *list = openDay(0);
    ASSERT_EQ(rowTitles(list, 1), (QStringList{"Done", "Open"}));
    ASSERT_EQ(list->content().unCompTaskCnt(), 1);

    // A right swipe of 0.4, past a fifth, unticks the already ticked Done.
    swipeAndAct(list, kFirstTimed, 0.4);
    EXPECT_FALSE(manager()->getCheckWithEvent(done, list->todayDate()));
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_CHECK_OFF)});
    // With Done open again, two tasks are open.
    EXPECT_EQ(list->content().unCompTaskCnt(), 2);
    // A refresh of today (0) is ordered, with the wait view over this list.
    EXPECT_EQ(host.refreshOrders, QList<int>{0});
    EXPECT_EQ(host.waitViewOver.last(), list);
    // The ordered load and the reload still show both rows.
    host.runLoads();
    reload(list);
    EXPECT_EQ(rowTitles(list, 1), (QStringList{"Done", "Open"}));
}

TEST_F(RowSwipes, ALongRightSwipeDeletesExactlyTheOccurrenceItShowed)
{
    // Three occurrences of one series today, and more on the next days.
    setup->addEvent(QStringLiteral("home"), QStringLiteral("Stretch"), today(11), today(11, 15), false,
                    {RecurrenceRule(RecurrenceRule::Hourly, 1, RecurrenceEnd::recurrenceEndWithOccurrenceCount(3))});
    // Daily from 16:00, so it also occurs on the following days.
    setup->addEvent(QStringLiteral("home"), QStringLiteral("Water plants"), today(16), today(16, 10), false,
                    {RecurrenceRule(RecurrenceRule::Daily, 1)});
    // The noon occurrence is the one that gets a reminder and is swiped.
    const CalendarEvent noon = findEvent(QStringLiteral("Stretch"), today(12));
    remind(noon);
    PlovikViewController *list = openDay(0);
    ASSERT_EQ(rowTitles(list, 1), (QStringList{"Stretch", "Stretch", "Stretch", "Water plants"}));

    // 0.8 to the right on the second row, noon, shows the delete band.
    swipe(list, kSecondTimed, 0.8, false);
    EXPECT_EQ(rowAt(list, kSecondTimed)->swipeBandColor(), SwipeStates::kDeleteColor);
    mouse.release(200);
    // 330 ms after release there has been no question, since the event has no attendees. The noon
    // reminder is gone, one wait view is shown, and the content already lists three events.
    step(330);
    EXPECT_TRUE(alerts->shown.isEmpty()) << "no question without attendees";
    EXPECT_TRUE(notifications->pendingNotificationRequests().isEmpty());
    EXPECT_EQ(host.matching(QStringLiteral("showWaitView")).size(), 1);
    EXPECT_EQ(list->content().arNoAlldayEventLists_NoCheck().size(), 3);
    EXPECT_EQ(list->content().arEventLists().size(), 3);
    // The delete sound and today's refresh order follow after another 310 ms.
    step(310);
    EXPECT_EQ(sounds->played.last(), soundOf(SOUNDTYPE_DEL));
    EXPECT_EQ(host.refreshOrders, QList<int>{0});
    reload(list);
    QStringList starts;
    for (const CalendarEvent &event : list->content().arNoAlldayEventLists())
        starts << event.startDate().toString(QStringLiteral("HH:mm"));
    // Only the noon occurrence is gone. 11:00 and 13:00 of the same series remain.
    EXPECT_EQ(starts, (QStringList{"11:00", "13:00", "16:00"}));

    // A daily event loses today's occurrence only.
    swipeAndAct(list, {1, 2}, 0.8);
    step(400);
    reload(list);
    EXPECT_EQ(rowTitles(list, 1), (QStringList{"Stretch", "Stretch"}));
    EXPECT_FALSE(stored(QStringLiteral("Water plants"), QDate(2024, 3, 21)).isNull());
    EXPECT_FALSE(stored(QStringLiteral("Water plants"), QDate(2024, 3, 22)).isNull());
    // No error banner was raised.
    EXPECT_TRUE(shell->banners().isEmpty());
}

TEST_F(RowSwipes, DeletingAnInvitationAsksFirst)
{
    addInvitation(QStringLiteral("Board meeting"), today(14));
    PlovikViewController *list = openDay(0);

    // The delete swipe on an event with attendees shows the question first.
    swipeAndAct(list, kFirstTimed, 0.8);
    ASSERT_EQ(alerts->count(), 1);
    const AlertRequest question = alerts->last();
    EXPECT_EQ(question.kind, AlertRequest::Kind::ActionSheet);
    EXPECT_TRUE(question.title.isEmpty());
    EXPECT_EQ(question.message, L(QStringLiteral("DELETE_CONF_hasAttendees")));
    EXPECT_EQ(alerts->titles(), (QStringList{"YES", "NO"}));
    // The question hangs from this list.
    EXPECT_EQ(alerts->shown.last().host, list);

    // NO keeps the row and orders no refresh.
    ASSERT_TRUE(alerts->choose(QStringLiteral("NO")));
    step(400);
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Board meeting"});
    EXPECT_TRUE(host.refreshOrders.isEmpty());

    swipeAndAct(list, kFirstTimed, 0.8);
    // YES deletes the event and orders today's refresh.
    ASSERT_TRUE(alerts->choose(QStringLiteral("YES")));
    step(400);
    EXPECT_TRUE(stored(QStringLiteral("Board meeting"), QDate(2024, 3, 20)).isNull());
    EXPECT_EQ(host.refreshOrders, QList<int>{0});
}

TEST_F(RowSwipes, AFailedStoreRemovalShowsItsCodeAndTheReloadBringsTheRowBack)
{
    // One hour in "work", which is then made read-only.
    addTimed(QStringLiteral("Read-only"), today(12), 60, QStringLiteral("work"));
    disk->setCalendarWritable(QStringLiteral("work"), false);
    PlovikViewController *list = openDay(0);

    swipeAndAct(list, kFirstTimed, 0.8);
    step(400);
    // The removal fails, and the banner joins a bracketed code with the store error's text.
    EXPECT_EQ(shell->banners(),
              QStringList{QStringLiteral("[6] %1").arg(StoreError::make(StoreError::CalendarReadOnly).localizedDescription())});
    // The refresh is still ordered, and the reload brings the row back.
    EXPECT_EQ(host.refreshOrders, QList<int>{0});
    reload(list);
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Read-only"});
}

TEST_F(RowSwipes, ALeftSwipeOpensThePostponeMenuOverADarkeningBackdrop)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    // The host's single recording menu, attached to a list only while it is shown.
    RecordingEventMoveMenu *menu = host.menu();

    // Half the row's width to the left, held, shows the postpone band.
    swipe(list, kFirstTimed, -0.5, false);
    EXPECT_EQ(rowAt(list, kFirstTimed)->swipeBandColor(), SwipeStates::kPostponeColor);
    mouse.release(200);
    ASSERT_TRUE(stepUntil([] { return PostponeOpener::isOpening(); }));
    ASSERT_EQ(menu->parentWidget(), list);
    // The menu gets its target first, then the copy-check flag 0, then the two redraws, in this
    // order.
    EXPECT_EQ(menu->calls,
              (QStringList{"setTargetEvent", "setFlgCopyCheck:0", "refreshDisplay", "refleshCopyCheck"}));
    EXPECT_TRUE(DayListContent::isSameOccurrence(menu->target, dentist));
    EXPECT_EQ(manager()->selectedEvent().title(), QStringLiteral("Dentist"));
    EXPECT_TRUE(host.isShownEventMoveView);
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_OPENVIEW)});
    // The menu is as large as the host.
    EXPECT_EQ(menu->geometry().size(), host.size);
    // It rises from below, small and clear.
    EXPECT_GT(menu->y(), list->height() / 2);
    // At the start it is under 0.3 in scale and opacity, and its backdrop button is almost
    // invisible.
    EXPECT_LT(ViewLayer::of(menu)->scaleX(), 0.3);
    EXPECT_LT(ViewLayer::of(menu)->opacity(), 0.3);
    EXPECT_LT(ViewLayer::of(menu->btnBack())->opacity(), 0.01);

    // After kRiseMs the menu stands at the origin, fully opaque, at the overshoot scale.
    step(PostponeOpener::kRiseMs);
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu)->opacity(), 1.0);
    EXPECT_NEAR(ViewLayer::of(menu)->scaleX(), PostponeOpener::kOvershootScale, 0.01);
    EXPECT_LT(ViewLayer::of(menu->btnBack())->opacity(), 0.1) << "the backdrop darkens after the rise";

    // A second request while it opens opens nothing.
    actions(list).postpone().tapAction(dentist, nullptr);
    // The second request did not set a new target.
    EXPECT_EQ(menu->calls.count(QStringLiteral("setTargetEvent")), 1);

    // After kSettleMs the opening is over: scale is back to 1 and the backdrop has reached
    // kBackdropAlpha, filled black.
    step(PostponeOpener::kSettleMs + 20);
    EXPECT_FALSE(PostponeOpener::isOpening());
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu)->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu->btnBack())->opacity(), EventMoveMenu::kBackdropAlpha);
    EXPECT_EQ(menu->btnBack()->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(menu->btnBack()->autoFillBackground());
    step(200);
    EXPECT_FALSE(InputBlocker::instance().isBlocking());

    // Cancel detaches the menu and marks it not shown.
    menu->tapCancel();
    EXPECT_FALSE(host.isShownEventMoveView);
    EXPECT_EQ(menu->parentWidget(), nullptr);
}

TEST_F(RowSwipes, ThePostponeMenuSitsHigherInAFlatSkinAndOverAShorterFrontScreen)
{
    // Skin 57 is a flat skin, as the assertion checks.
    setSkin(57);
    ASSERT_TRUE(StyleManager::sharedManager().isFlatMode());
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    QWidget front;
    // A front screen 600 pixels high.
    front.resize(375, 600);
    host.front = &front;

    swipeAndAct(list, kFirstTimed, -0.5);
    step(500);
    // Centre: half the menu's height, 15 points higher, and the front
    // screen's shortfall against today's list higher again.
    EXPECT_EQ(host.menu()->pos(), QPoint(0, -15 - (667 - 600)));
}

TEST_F(RowSwipes, ALongLeftSwipeHandsTheEventOverOnlyWhenAnApplicationIsLinked)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    struct Case
    {
        qint64 link;
        bool handedOver;
    };
    // Link 1 hands the event over. Link 0 falls back to the postpone menu.
    for (const Case &c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.link);
        setInt("USERDEF_VRL_LINK_ON", c.link);
        PlovikViewController *list = openDay(0);
        RecordingEventMoveMenu *menu = host.menu();
        menu->calls.clear();
        menu->handedOver.clear();
        // 0.8 to the left is the long left swipe. Its band colour shows which of the two actions
        // it will take.
        swipe(list, kFirstTimed, -0.8, false);
        EXPECT_EQ(rowAt(list, kFirstTimed)->swipeBandColor(),
                  c.handedOver ? SwipeStates::kHandOverColor : SwipeStates::kPostponeColor);
        mouse.release(200);
        // 800 ms lets either the hand-over or the menu's opening run to its end.
        step(800);
        if (c.handedOver) {
            EXPECT_EQ(menu->handedOver, QStringList{"Dentist"});
            EXPECT_EQ(menu->parentWidget(), nullptr) << "the menu stays closed";
        } else {
            EXPECT_TRUE(menu->handedOver.isEmpty());
            EXPECT_EQ(menu->parentWidget(), list) << "the short swipe's menu";
            menu->tapCancel();
        }
        // The list is dropped so each case opens its own.
        windows.clear();
        host.tabs.clear();
    }
}

TEST_F(RowSwipes, AShortDragSpringsBackAndAVerticalDragScrolls)
{
    // 24 half-hour events: hour 11 + half / 2 and minute 30 × (half % 2), from 11:00 to 22:30.
    // That is enough rows to scroll.
    for (int half = 0; half < 24; ++half)
        addTimed(QStringLiteral("Item %1").arg(half), today(11 + half / 2, 30 * (half % 2)), 30);
    PlovikViewController *list = openDay(0);
    RootViewCell *row = rowAt(list, kFirstTimed);

    // 0.15 is below a fifth. The row springs back with no sound, no tick and no menu.
    swipeAndAct(list, kFirstTimed, 0.15);
    EXPECT_DOUBLE_EQ(row->swipeOffset(), 0);
    EXPECT_TRUE(sounds->played.isEmpty());
    EXPECT_EQ(manager()->dicChecks().size(), 0);
    EXPECT_EQ(host.menu()->parentWidget(), nullptr);

    // A short left drag opens no menu either.
    swipeAndAct(list, kFirstTimed, -0.15);
    EXPECT_EQ(host.menu()->parentWidget(), nullptr);

    QWidget *viewport = list->myTableView()->viewport();
    // From (150, 400) to (160, 100): 300 pixels up and 10 across, which makes it a scroll.
    mouse.drag(viewport, {150, 400}, {160, 100}, 6, 30, 200);
    step(600);
    EXPECT_GT(list->myTableView()->contentOffset(), 0);
    // No visible row was left swiped by the scroll.
    for (ListRow *r : list->myTableView()->visibleRows())
        EXPECT_DOUBLE_EQ(r->swipeOffset(), 0);
    EXPECT_EQ(manager()->dicChecks().size(), 0);
    EXPECT_TRUE(sounds->played.isEmpty());
}

TEST_F(RowSwipes, TheSwipesFollowTheSettingsOnEveryFill)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    auto *row = qobject_cast<DerurActionCell *>(rowAt(list, kFirstTimed));
    ASSERT_NE(row, nullptr);
    // By default the row has three icons, with delete in the second place, and it reports its
    // swipes to the list's swipe handler.
    EXPECT_EQ(row->imageIconCount(), 3);
    EXPECT_EQ(row->secondIconName(), SwipeStates::kDeleteIcon);
    EXPECT_EQ(row->delegate(), &actions(list).swipes());

    // Delete taken off the swipe: a reused row loses it too, though its
    // icon count is what a linked row would need.
    setInt("USERDEF_DERUR_IN_DELCMD", 1);
    setInt("USERDEF_VRL_LINK_ON", 1);
    // Refills the rows already on screen, so the new settings reach a reused row.
    list->myTableView()->reloadVisibleRows();
    row = qobject_cast<DerurActionCell *>(rowAt(list, kFirstTimed));
    // The second slot is empty, and the fourth shows hand-over while the icon count stays 3.
    EXPECT_TRUE(row->swipeSlots()[1].isEmpty());
    EXPECT_EQ(row->fourthIconName(), SwipeStates::kHandOverIcon);
    EXPECT_EQ(row->imageIconCount(), 3);

    // With delete removed, 0.8 to the right ticks and the event stays stored.
    swipeAndAct(list, kFirstTimed, 0.8);
    EXPECT_TRUE(manager()->getCheckWithEvent(list->content().arEventLists().first(), list->todayDate()))
        << "a long swipe to the right ticks";
    EXPECT_FALSE(stored(QStringLiteral("Dentist"), QDate(2024, 3, 20)).isNull());
}

// A reload that lands while a row is swiped, or while it springs back: no
// action reaches an event the user did not swipe.
TEST_F(RowSwipes, AReloadDuringASwipeNeverActsOnAnotherEvent)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    addTimed(QStringLiteral("Lunch"), today(13));
    PlovikViewController *list = openDay(0);
    // Finds the listed event by title and reports its tick on the list's day. It returns false
    // when no event has that title.
    const auto ticked = [&](const QString &title) {
        for (const CalendarEvent &event : list->content().arEventLists())
            if (event.title() == title)
                return manager()->getCheckWithEvent(event, list->todayDate());
        return false;
    };

    // During the drag an event lands above: the row under the finger is
    // handed out for it.
    swipe(list, kSecondTimed, 0.25, false);
    // The row object under the finger, remembered to follow its reuse.
    const ListRow *dragged = rowAt(list, kSecondTimed);
    addTimed(QStringLiteral("Early"), today(11));
    reload(list);
    // Early at 11:00 is now first, so the dragged row object serves the first place.
    ASSERT_EQ(rowTitles(list, 1), (QStringList{"Early", "Dentist", "Lunch"}));
    ASSERT_EQ(rowAt(list, kFirstTimed), dragged) << "the case this test is about";
    // 100 more pixels to the right. The reused row starts again from rest, so this alone crosses a
    // fifth.
    mouse.moveBy({100, 0}, 30); // the row came back at rest: past a fifth again
    mouse.release(200);
    step(400);
    EXPECT_FALSE(ticked(QStringLiteral("Early")));
    EXPECT_FALSE(ticked(QStringLiteral("Lunch")));
    // Nothing is ticked, and no sound plays.
    EXPECT_TRUE(sounds->played.isEmpty());

    // Released on Dentist; while it springs back, an event lands above.
    swipe(list, kSecondTimed, 0.5);
    // 100 ms into the spring back, Earlier at 10:30 lands above and the rows shift again.
    step(100);
    addTimed(QStringLiteral("Earlier"), today(10, 30));
    reload(list);
    step(300);
    // The tick still reaches Dentist, the event that was released on.
    EXPECT_TRUE(ticked(QStringLiteral("Dentist")));
    EXPECT_FALSE(ticked(QStringLiteral("Early")));
    EXPECT_FALSE(ticked(QStringLiteral("Earlier")));
    // Lets the slide-out of the ticked Dentist finish before the next step.
    step(600);

    // Released for a delete on Lunch; it is gone from the list before the
    // action runs: nothing is deleted.
    const QStringList before = rowTitles(list, 1);
    ASSERT_EQ(before.last(), QStringLiteral("Lunch"));
    // 0.8 on the last row, Lunch, starts a delete.
    swipe(list, {1, int(before.size()) - 1}, 0.8);
    step(100);
    const CalendarEvent lunch = setup->eventWithIdentifier(findEvent(QStringLiteral("Lunch"), today(13)).eventIdentifier());
    // 100 ms later Lunch is removed from the store directly, before the swipe's delete runs.
    ASSERT_TRUE(setup->removeEvent(lunch, EventSpan::ThisEvent));
    // The fake store counts removals, so a delete by the swipe would raise the count.
    const auto *store = dynamic_cast<FakeEventStore *>(manager()->eventStore().get());
    ASSERT_NE(store, nullptr);
    const int removals = store->removeCount();
    reload(list);
    step(800);
    // The count is unchanged and no refresh is ordered, so the swipe's delete never ran.
    EXPECT_EQ(store->removeCount(), removals) << "no delete ran";
    EXPECT_EQ(host.refreshOrders, QList<int>{});
    for (const QString &title : {QStringLiteral("Early"), QStringLiteral("Earlier"), QStringLiteral("Dentist")})
        EXPECT_FALSE(stored(title, QDate(2024, 3, 20)).isNull()) << title.toStdString();
}

// The removal finds its occurrence where it stands now; one the table does
// not show leaves the table to be drawn again from the lists.
TEST_F(RowSwipes, ADeleteOfAnOccurrenceWithoutARowRedrawsTheTable)
{
    const CalendarEvent done = addTimed(QStringLiteral("Done"), today(11));
    // Ticked under today, Done is hidden from the rows but stays in the content.
    manager()->setCheckWithEvent(done, today(10));
    addTimed(QStringLiteral("Open"), today(12));
    PlovikViewController *list = openDay(0);
    ASSERT_EQ(rowTitles(list, 1), QStringList{"Open"});
    // The hidden event is still the content's first, sorting by its 11:00 start.
    const CalendarEvent hidden = list->content().arEventLists().first();
    ASSERT_EQ(hidden.title(), QStringLiteral("Done"));

    // Removed directly, without a row to slide out.
    actions(list).deletion().doEventRemove_base(hidden);
    step(20);
    // No row deletion runs on the table, and the rows still show only Open.
    EXPECT_FALSE(list->myTableView()->isDeleting());
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Open"});
    EXPECT_EQ(list->content().arEventLists().size(), 1);
    step(400);
    // After 400 ms Done is gone from the store, while Open stays.
    EXPECT_TRUE(stored(QStringLiteral("Done"), QDate(2024, 3, 20)).isNull());
    EXPECT_FALSE(stored(QStringLiteral("Open"), QDate(2024, 3, 20)).isNull());
}

TEST_F(RowSwipes, ADeleteInTheFirstSectionLeavesEveryRowOnTheEventOfItsPlace)
{
    const QDate day(2024, 3, 20);
    // Three all-day events fill section 0.
    addAllDay(QStringLiteral("Garbage day"), day);
    addAllDay(QStringLiteral("Holiday"), day);
    addAllDay(QStringLiteral("Birthday"), day);
    addTimed(QStringLiteral("Dentist"), today(12));
    addTimed(QStringLiteral("Lunch"), today(13));
    addTimed(QStringLiteral("Gym"), today(18));
    PlovikViewController *list = openDay(0);
    ASSERT_EQ(rowTitles(list, 1), (QStringList{"Dentist", "Lunch", "Gym"}));
    const QStringList allDay = rowTitles(list, 0);
    ASSERT_EQ(allDay.size(), 3);

    // Each row in view shows the event of its place, and its buttons name
    // that event's place in the day's list.
    const auto expectRowsOnTheirEvents = [list](const char *when) {
        for (const IndexPath &path : list->myTableView()->visibleIndexPaths()) {
            RootViewCell *row = rowAt(list, path);
            ASSERT_NE(row, nullptr) << when;
            const CalendarEvent event = list->content().eventWithIndexPath(path);
            EXPECT_EQ(row->lblName()->text(), event.title()) << when << " at " << path.section << "-" << path.row;
            EXPECT_TRUE(DayListContent::isSameOccurrence(row->shownEvent(), event)) << when;
            EXPECT_EQ(row->btn1()->tag(), list->content().indexInEventLists(event))
                << when << " at " << path.section << "-" << path.row;
        }
    };
    // 0.8 on the first all-day row deletes it.
    swipeAndAct(list, {0, 0}, 0.8);
    // The table is mid-deletion here, which is when rows could show the wrong event.
    ASSERT_TRUE(list->myTableView()->isDeleting());
    expectRowsOnTheirEvents("while the row slides out");
    step(400);
    ASSERT_FALSE(list->myTableView()->isDeleting());
    // The first all-day row is gone, and the other two keep their order.
    EXPECT_EQ(rowTitles(list, 0), allDay.mid(1));
    EXPECT_EQ(rowTitles(list, 1), (QStringList{"Dentist", "Lunch", "Gym"}));
    expectRowsOnTheirEvents("after the slide");

    // A tap on a timed row's star stars that row's event.
    RootViewCell *lunch = rowAt(list, {1, 1});
    // A tap on Lunch's star, checked against its neighbour Gym.
    mouse.tap(lunch->btnStar(), lunch->btnStar()->rect().center());
    step(20);
    EXPECT_TRUE(manager()->getStarWithEvent(findEvent(QStringLiteral("Lunch"), today(13))));
    EXPECT_FALSE(manager()->getStarWithEvent(findEvent(QStringLiteral("Gym"), today(18))));
}

// A result list (search mode) acts on its rows too: a tick belongs to the
// day of the event's own start, a delete dims the list instead of sliding.
TEST_F(RowSwipes, AResultListTicksOnTheEventsOwnDayAndDimsForADelete)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), at(2024, 3, 22, 9));
    addTimed(QStringLiteral("Dentist again"), at(2024, 3, 23, 9));
    // A phone-sized window holding a search list for "Dentist". The list gets its own row-action
    // handler, and the fixture's time driver is started before refresh1 loads the results.
    auto window = std::make_unique<QWidget>();
    window->resize(kPhone);
    auto *list = new PlovikViewController(host.context(), 0, window.get());
    list->setGeometry(window->rect());
    list->setSearchText(QStringLiteral("Dentist"));
    list->setRowActionHandler(std::make_unique<RowActions>(list->rowList(), list->appdel()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The window is kept by the fixture's windows list, so clearing that list destroys it.
    windows.push_back(std::move(window));
    time.emplace(clock);
    time->start();
    list->refresh1();
    step(600);
    const QStringList found = rowTitles(list, 0);
    ASSERT_EQ(found.size(), 2);
    // The order of the results is not assumed. again is the other of the two indexes, 1 - first.
    const int first = int(found.indexOf(QStringLiteral("Dentist")));
    const int again = 1 - first;

    swipeAndAct(list, {0, first}, 0.5);
    // The tick is kept under the event's own start on 22 March.
    EXPECT_TRUE(manager()->getCheckWithEvent(dentist, dentist.startDate()));
    // 22 March is 2 days after the 20th, hence dot 2.
    EXPECT_EQ(host.matching(QStringLiteral("refreshMiniCalDot:2")).size(), 1) << "the mark of its own day";
    EXPECT_EQ(rowTitles(list, 0), found) << "a result list keeps ticked rows";
    // The row stays and shows itself ticked.
    EXPECT_TRUE(rowAt(list, {0, first})->flgChecked());
    // A result list sets no tab badge.
    EXPECT_TRUE(host.tabBadges.isEmpty());

    step(400);
    swipe(list, {0, again}, 0.8);
    // 340 ms into the delete, the table's layer is dimmed to kSearchDimmedAlpha.
    step(340);
    const ViewLayer *layer = ViewLayer::existing(list->myTableView());
    ASSERT_NE(layer, nullptr);
    EXPECT_DOUBLE_EQ(layer->opacity(), RowDeletion::kSearchDimmedAlpha);
    EXPECT_EQ(rowTitles(list, 0), found) << "no row slides out";
    // 320 ms later the table is fully opaque again and the event is gone from the store.
    step(320);
    EXPECT_DOUBLE_EQ(layer->opacity(), 1.0);
    EXPECT_TRUE(stored(QStringLiteral("Dentist again"), QDate(2024, 3, 23)).isNull());
}

TEST_F(RowSwipes, AnOpenPostponeMenuIsNotLostWithItsList)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    swipeAndAct(list, kFirstTimed, -0.5);
    step(500);
    ASSERT_EQ(host.menu()->parentWidget(), list);
    // Dropping the windows and tabs destroys the list that holds the open menu.
    windows.clear();
    host.tabs.clear();
    // A QPointer turns null if the object is deleted, so this shows the menu survived.
    QPointer<RecordingEventMoveMenu> menu = host.menu();
    ASSERT_FALSE(menu.isNull()) << "still the application's";
    // The menu is detached and no longer marked as shown.
    EXPECT_EQ(menu->parentWidget(), nullptr);
    EXPECT_FALSE(host.isShownEventMoveView);
}

TEST_F(RowSwipes, TouchesComeBackByTheDeadlineEvenWhenTheListIsGone)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    // Records each ended signal from the input blocker, with its argument.
    QSignalSpy ended(&InputBlocker::instance(), &InputBlocker::ended);
    swipeAndAct(list, kFirstTimed, 0.5);
    // The tick's animations keep input blocked.
    ASSERT_TRUE(InputBlocker::instance().isBlocking());
    windows.clear(); // the list goes before it could end the block itself
    host.tabs.clear();
    // kInputDeadlineMs plus 50 ms passes with the list already gone.
    step(RowActions::kInputDeadlineMs + 50);
    EXPECT_FALSE(InputBlocker::instance().isBlocking());
    ASSERT_FALSE(ended.isEmpty());
    // The signal's first argument is true when the deadline ended the block.
    EXPECT_TRUE(ended.last().at(0).toBool()) << "ended by its deadline";
}

} // namespace
