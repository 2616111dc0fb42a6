// The title history and favourites picker over a host screen: opened as the
// text entry opens it, with a recording completion that dismisses it, and
// driven with real mouse events and keys on the stepping clock.
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "editing/history/historyrow.h"
#include "editing/history/titlehistoryviewcontroller.h"
#include "tests/editing/editingfixture.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/navigation/subscreen.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Used both by the favourites helpers and as the key open() passes by default.
const QString &kKey = SettingsKeys::FAVKEY_EVENT_TITLE;

class TitleHistoryTest : public EditingTest
{
protected:
    // Opens the picker as the text entry does: the field's text, its
    // history, the favourites' key and a completion that dismisses it.
    TitleHistoryViewController *open(const QStringList &history, const QString &key = kKey, bool withCompletion = true)
    {
        // The completion records the chosen text and the picker's history at that moment, then
        // closes the picker. With withCompletion false, no completion is set, which the
        // restart-notice test needs.
        auto *picker = new TitleHistoryViewController;
        picker->setOrgString(QStringLiteral("typed so far"));
        picker->setArData(history);
        picker->setSaveFaovKey(key);
        if (withCompletion) {
            picker->setCompletionBlock([this, picker](const QString &text) {
                chosen.append(text);
                returnedHistory = picker->arData();
                stack->close(picker);
            });
        }
        SubScreen::present(host, picker);
        // Stepping past the present time makes the picker the presented screen before any tap is
        // made.
        step(NavigationStack::kPresentMs + 50);
        EXPECT_EQ(stack->presentedScreen(), picker);
        return picker;
    }

    void storeFavourites(const QStringList &favourites) { UserDefManager::sharedManager()->setMutableArray(favourites, kKey); }
    static QStringList storedFavourites()
    {
        // value_or returns a one-item list when the key holds no array, so a missing array never
        // compares equal to an empty one.
        return UserDefManager::sharedManager()->mutablearrayForKey(kKey).value_or(QStringList{"<none>"});
    }

    static HistoryRow *row(TitleHistoryViewController *picker, const IndexPath &path)
    {
        return static_cast<HistoryRow *>(picker->myTableview()->rowWidget(path));
    }

    // The texts of a section as the list shows them.
    static QStringList shown(TitleHistoryViewController *picker, int section)
    {
        QStringList texts;
        SectionedList *list = picker->myTableview();
        for (int r = 0; r < list->numberOfRows(section); ++r) {
            // Each row is scrolled to without animation before its widget is read. Resetting the
            // offset to 0 afterwards leaves the list at its top for the index-path taps that
            // follow.
            list->scrollToRow({section, r}, SectionedList::ScrollPosition::Nearest, false);
            texts.append(row(picker, {section, r})->text());
        }
        list->setContentOffset(0);
        return texts;
    }

    static QString header(TitleHistoryViewController *picker, int section)
    {
        auto *label = qobject_cast<QLabel *>(picker->myTableview()->headerWidget(section));
        return label ? label->text() : QString();
    }

    void heart(TitleHistoryViewController *picker, int historyRow)
    {
        // Only history rows carry hearts. An ASSERT failure returns from this helper only; the
        // calling test goes on.
        picker->myTableview()->scrollToRow({1, historyRow}, SectionedList::ScrollPosition::Nearest, false);
        HistoryRow *r = row(picker, {1, historyRow});
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->heartButton()->isVisible());
        tapWidget(r->heartButton());
    }

    // A finger drags the row to the left by share of its width.
    void swipe(TitleHistoryViewController *picker, const IndexPath &path, qreal share)
    {
        SectionedList *list = picker->myTableview();
        // Starting 100 px right of the centre leaves room to drag left. The drag covers share
        // times the viewport width, so 0.6 of a 400 px viewport is 240 px. The step then waits
        // through both slide times plus 100 ms.
        const QPoint from = centreOf(list, path) + QPoint(100, 0);
        mouse.drag(list->viewport(), from, from - QPoint(int(share * list->viewport()->width()), 0), 6, 40, 200);
        step(HistoryRow::kSlideOutMs + SectionedList::kDeleteSlideMs + 100);
    }

    // Each completion call appends one text, so its size counts how many times the picker
    // returned.
    QStringList chosen;
    QStringList returnedHistory;
};

TEST_F(TitleHistoryTest, AClickOnARowReturnsItsTextAndCloseTheFieldsText)
{
    storeFavourites({"Dentist"});
    TitleHistoryViewController *picker = open({"Gym", "Call mum", "Groceries"});
    EXPECT_EQ(shown(picker, 0), QStringList{"Dentist"});
    EXPECT_EQ(shown(picker, 1), (QStringList{"Gym", "Call mum", "Groceries"}));
    tapRow(picker->myTableview(), {1, 1});
    EXPECT_EQ(chosen, QStringList{"Call mum"});
    // Once: a second click while it slides away does nothing.
    tapRow(picker->myTableview(), {1, 2});
    EXPECT_EQ(chosen.size(), 1);
    step(NavigationStack::kPresentMs + 50);
    EXPECT_EQ(stack->presentedScreen(), nullptr);

    picker = open({"Gym"});
    tapRow(picker->myTableview(), {0, 0});
    EXPECT_EQ(chosen.last(), "Dentist");
    step(NavigationStack::kPresentMs + 50);

    // Closing without a choice returns the text the field held when the picker opened.
    picker = open({"Gym"});
    tapWidget(picker->closeItem());
    EXPECT_EQ(chosen.last(), "typed so far");
}

TEST_F(TitleHistoryTest, AHeartAddsTheRowToTheFavouritesShownLastAndStoredOnlyWhenLeft)
{
    storeFavourites({"Dentist"});
    TitleHistoryViewController *picker = open({"Gym", "Call mum"});
    EXPECT_EQ(header(picker, 0), "Favorites");
    EXPECT_EQ(header(picker, 1), "History");
    // The heart on "Call mum" appends it after the stored favourite while the history keeps it.
    // The store still holds the old list until the picker is left.
    heart(picker, 1);
    EXPECT_EQ(shown(picker, 0), (QStringList{"Dentist", "Call mum"}));
    EXPECT_EQ(shown(picker, 1), (QStringList{"Gym", "Call mum"})) << "the history keeps it";
    EXPECT_TRUE(chosen.isEmpty()) << "a heart chooses nothing";
    EXPECT_EQ(storedFavourites(), QStringList{"Dentist"}) << "nothing stored before a choice or close";

    tapWidget(picker->closeItem());
    EXPECT_EQ(chosen, QStringList{"typed so far"});
    EXPECT_EQ(storedFavourites(), (QStringList{"Dentist", "Call mum"}));

    // Without favourites there are no headers; the first heart brings both.
    storeFavourites({});
    // This lets the previous picker finish closing before the next one opens.
    step(NavigationStack::kPresentMs + 50);
    picker = open({"Gym"});
    EXPECT_EQ(picker->myTableview()->headerRect(0).height(), 0);
    EXPECT_EQ(header(picker, 1), QString());
    heart(picker, 0);
    EXPECT_EQ(header(picker, 0), "Favorites");
    EXPECT_EQ(header(picker, 1), "History");
}

TEST_F(TitleHistoryTest, ASwipeOrTheDeleteKeyRemovesARowAndCloseReturnsTheFieldsText)
{
    storeFavourites({"Dentist", "Yoga"});
    // "Call mum" appears twice, so the long swipe below removes both entries at once.
    TitleHistoryViewController *picker = open({"Gym", "Call mum", "Groceries", "Call mum"});

    // A short swipe springs back.
    swipe(picker, {1, 0}, 0.2);
    EXPECT_EQ(picker->arData().size(), 4);
    EXPECT_DOUBLE_EQ(row(picker, {1, 0})->swipeOffset(), 0);

    // Past a third of the row: gone, with every equal entry.
    swipe(picker, {1, 1}, 0.6);
    EXPECT_EQ(picker->arData(), (QStringList{"Gym", "Groceries"}));
    EXPECT_EQ(shown(picker, 1), (QStringList{"Gym", "Groceries"}));
    EXPECT_TRUE(chosen.isEmpty());

    // The keyboard: down to the second favourite, Delete.
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_EQ(picker->currentRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(row(picker, {0, 1})->isCurrent());
    QTest::keyClick(picker, Qt::Key_Delete);
    step(SectionedList::kDeleteSlideMs + 50);
    EXPECT_EQ(shown(picker, 0), QStringList{"Dentist"});
    // Down to the last history row, Backspace.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(picker, Qt::Key_Down);
    ASSERT_EQ(picker->currentRow(), (IndexPath{1, 1}));
    QTest::keyClick(picker, Qt::Key_Backspace);
    step(SectionedList::kDeleteSlideMs + 50);

    // Neither deletion reaches the store until close, which then writes the remaining favourite.
    EXPECT_EQ(storedFavourites(), (QStringList{"Dentist", "Yoga"})) << "stored only when left";
    tapWidget(picker->closeItem());
    EXPECT_EQ(chosen, QStringList{"typed so far"});
    EXPECT_EQ(returnedHistory, QStringList{"Gym"});
    EXPECT_EQ(storedFavourites(), QStringList{"Dentist"});
}

TEST_F(TitleHistoryTest, TheFavouritesTable)
{
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.append(QStringLiteral("fav %1").arg(i));
    QStringList thirtyFive = thirty;
    thirtyFive << "fav 31" << "fav 32" << "fav 33" << "fav 34" << "fav 35";

    const struct
    {
        const char *what;
        QStringList stored;
        QStringList history;
        int heartOn;
        QStringList expected;
    } cases[] = {
        {"30 and a new one stay 30: the new last, the oldest gone", thirty, {"new"}, 0, thirty.mid(1) << "new"},
        {"a favourite again moves last, no duplicate", thirty, {"fav 3"}, 0,
         QStringList(thirty.mid(0, 2)) << thirty.mid(3) << "fav 3"},
        {"a longer stored list is cut at the next heart", thirtyFive, {"new"}, 0, thirtyFive.mid(6) << "new"},
        {"no heart: a longer stored list is kept", thirtyFive, {"new"}, -1, thirtyFive},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        storeFavourites(c.stored);
        TitleHistoryViewController *picker = open(c.history);
        // The in-memory favourites start with every stored entry, even beyond 30.
        EXPECT_EQ(picker->chacheFav().count(), c.stored.size());
        if (c.heartOn >= 0)
            heart(picker, c.heartOn);
        EXPECT_EQ(picker->chacheFav().outputSrcArray(), c.expected);
        // Between the heart and close, the store still holds the list it started with.
        EXPECT_EQ(storedFavourites(), c.stored);
        tapWidget(picker->closeItem());
        EXPECT_EQ(storedFavourites(), c.expected);
        step(NavigationStack::kPresentMs + 50);
    }
}

TEST_F(TitleHistoryTest, DeletingTheLastFavouriteRemovesBothHeaders)
{
    storeFavourites({"Dentist"});
    TitleHistoryViewController *picker = open({"Gym", "Call mum"});
    ASSERT_EQ(header(picker, 0), "Favorites");
    // Removing the only favourite empties section 0 and collapses both headers. The store changes
    // only when a row is chosen, and then it becomes empty.
    swipe(picker, {0, 0}, 0.6);
    EXPECT_EQ(picker->myTableview()->numberOfRows(0), 0);
    EXPECT_EQ(picker->myTableview()->headerRect(0).height(), 0);
    EXPECT_EQ(picker->myTableview()->headerRect(1).height(), 0);
    EXPECT_EQ(header(picker, 1), QString());
    EXPECT_EQ(shown(picker, 1), (QStringList{"Gym", "Call mum"}));
    EXPECT_EQ(storedFavourites(), QStringList{"Dentist"});
    tapRow(picker->myTableview(), {1, 0});
    EXPECT_EQ(chosen, QStringList{"Gym"});
    EXPECT_EQ(storedFavourites(), QStringList{});
}

TEST_F(TitleHistoryTest, WithoutAKeyNoHeartsAndNoFavourites)
{
    storeFavourites({"Dentist"});
    // With an empty key there is no favourites section, no header and no heart. tapFavBtn(0) adds
    // nothing, and kKey's stored list stays as it was.
    TitleHistoryViewController *picker = open({"Gym", "Call mum"}, QString());
    EXPECT_EQ(picker->myTableview()->numberOfRows(0), 0);
    EXPECT_EQ(picker->myTableview()->headerRect(1).height(), 0);
    for (int r = 0; r < 2; ++r)
        EXPECT_FALSE(row(picker, {1, r})->heartButton()->isVisible());
    picker->tapFavBtn(0);
    EXPECT_EQ(picker->chacheFav().count(), 0);
    tapRow(picker->myTableview(), {1, 0});
    EXPECT_EQ(chosen, QStringList{"Gym"});
    EXPECT_EQ(storedFavourites(), QStringList{"Dentist"}) << "another key's favourites untouched";
}

TEST_F(TitleHistoryTest, WithoutACompletionTheRestartNoticeAndItClosesItself)
{
    // Both leaving by a row and leaving by close are checked. Without a completion, each posts
    // exactly one toast with the fixed message and the picker closes by itself.
    for (bool byRow : {false, true}) {
        SCOPED_TRACE(byRow ? "a row" : "close");
        posts.clear();
        TitleHistoryViewController *picker = open({"Gym"}, kKey, false);
        QPointer<TitleHistoryViewController> alive = picker;
        if (byRow)
            tapRow(picker->myTableview(), {1, 0});
        else
            tapWidget(picker->closeItem());
        const QList<QVariantMap> toasts = postsNamed(PostNames::NOTIFICATION_TOAST_CALL);
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first().value(PostNames::toastMessage).toString(),
                  "前回アプリ終了時の異常のため、入力値が反映されていない可能性があります");
        step(NavigationStack::kPresentMs + 50);
        // Running the deferred deletes lets a picker scheduled for deletion go, so the QPointer
        // reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(stack->presentedScreen(), nullptr);
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(TitleHistoryTest, TextsArePlainAndLongOnesEndInAnEllipsis)
{
    const QString markup = QStringLiteral("<b>bold</b> &amp;");
    const QString longText = QStringLiteral("A very long title that cannot fit on one line of the picker at all");
    TitleHistoryViewController *picker = open({markup, longText});
    auto *first = row(picker, {1, 0})->findChild<QLabel *>();
    ASSERT_NE(first, nullptr);
    // The markup is shown as plain text, so its tags and entity appear exactly as given.
    EXPECT_EQ(first->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->text(), markup);
    auto *second = row(picker, {1, 1})->findChild<QLabel *>();
    // The long text is elided with U+2026 and fits the label's width. The choice below still
    // returns the full text.
    EXPECT_TRUE(second->text().endsWith(QChar(0x2026)));
    EXPECT_LE(second->fontMetrics().horizontalAdvance(second->text()), second->width());
    // The heart stays inside its row.
    EXPECT_TRUE(row(picker, {1, 1})->rect().contains(row(picker, {1, 1})->heartButton()->geometry()));
    tapRow(picker->myTableview(), {1, 1});
    EXPECT_EQ(chosen, QStringList{longText});
}

} // namespace
