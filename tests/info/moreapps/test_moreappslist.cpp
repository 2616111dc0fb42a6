// The more-apps list opened as the settings screen opens it, driven with the
// mouse and the keyboard against the fixture lookup service: the rows in the
// store's order without the developer, this application and the ones
// without screenshots; the spinning control in sight while a lookup runs;
// failed lookups keep the rows and say so; a click opens the product page;
// every way of closing takes the Done path.

#include "tests/info/moreapps/moreappsfixture.h"

#include <QPointer>
#include <QPushButton>

namespace {

using Mode = FixtureHttpServer::Reply::Mode;

TEST_F(MoreAppsTest, ListsTheMakersOtherAppsInTheStoresOrder)
{
    FTMoreAppsViewController *list = open();
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(shownTitles(list), (QStringList{"Plovik Countdown", "Plovik Memo: a notebook that turns notes into events",
                                              "Plovik Timer"}));
    EXPECT_EQ(server.requestCount("/lookup"), 1);
    const QUrlQuery query = server.lastQuery("/lookup");
    EXPECT_EQ(query.queryItemValue("id"), kDeveloperId);
    EXPECT_EQ(query.queryItemValue("entity"), "software");
    EXPECT_EQ(query.queryItemValue("country"), "US");

    // As the settings screen opens it: no title, no action button.
    auto *sheet = dynamic_cast<FTMoreAppsNavigationController *>(NavigationStack::of(list));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_EQ(sheet->navigationBar()->title(), QString());
    ASSERT_NE(sheet->doneButton(), nullptr);
    FTMoreAppsCell *first = cellAt(list, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->buttonAction()->isVisible());
    EXPECT_EQ(first->labelReviewsCount()->text(), "(120)");
    EXPECT_EQ(first->star(4)->fillMode(), 1);
    EXPECT_FALSE(first->imageViewIcon()->image().isNull());
    // Two tall screenshots at the two edges of their area.
    EXPECT_FALSE(first->imageViewScreenshotPortrait1()->image().isNull());
    EXPECT_FALSE(first->imageViewScreenshotPortrait2()->image().isNull());
    EXPECT_TRUE(first->isFirstPortraitAtLeft());
    // 4.3 is no half step: no stars.
    EXPECT_FALSE(cellAt(list, 1)->star(0)->isVisible());
    // Portrait: the rows took their reported heights.
    EXPECT_GT(list->tableView()->rowRect({0, 0}).height(), 300);
    EXPECT_TRUE(list->heightsDict().contains(0));
}

TEST_F(MoreAppsTest, TheSpinnerIsInSightWhileTheFirstLookupRunsAndAFailureIsSaid)
{
    const struct
    {
        const char *language;
        QString failure;
    } languages[] = {
        {"en", QStringLiteral("The list could not be loaded. Pull down to try again.")},
        {"ja", QStringLiteral("一覧を読み込めませんでした。下に引くと、もう一度読み込みます。")},
    };
    for (const auto &l : languages) {
        setLanguage(QString::fromLatin1(l.language));
        // A lookup that stalls until its time limit.
        server.set("/lookup", FixtureHttpServer::mode(Mode::Stall));
        InfoNetwork::setTimeoutMs(kShortRequestMs);
        const int asked = server.requestCount("/lookup");
        FTMoreAppsViewController *list = open();
        SectionedList *table = list->tableView();
        PullControl *control = list->refControl();
        auto spinnerInSight = [&] {
            return control->isRefreshing() && control->isVisible() &&
                   control->geometry().intersected(table->viewport()->rect()).height() == PullControl::kRefreshingHeight;
        };
        step(5);
        EXPECT_TRUE(spinnerInSight()) << l.language << ": at the start";
        ASSERT_TRUE(testenv::pumpUntil([&] { return server.requestCount("/lookup") > asked; }, kRequestGuardMs));
        step(100);
        ASSERT_GT(list->pendingRequests(), 0) << l.language;
        EXPECT_TRUE(spinnerInSight()) << l.language << ": while it runs";
        ASSERT_TRUE(settle(list)) << l.language;
        EXPECT_FALSE(control->isVisible()) << l.language << ": gone once it ended";
        EXPECT_TRUE(list->lookupFailed()) << l.language;
        auto *said = qobject_cast<QLabel *>(table->headerWidget(0));
        ASSERT_NE(said, nullptr) << l.language;
        EXPECT_EQ(said->text(), l.failure);
        EXPECT_TRUE(said->isVisible()) << l.language;
        EXPECT_GE(said->height(), said->heightForWidth(said->width())) << l.language << ": all of it in sight";
        EXPECT_EQ(table->numberOfRows(0), 0) << l.language;

        // A lookup that comes takes the words away.
        InfoNetwork::setTimeoutMs(kLongRequestMs);
        server.set("/lookup", FixtureHttpServer::json(lookupReply()));
        mouse.drag(table->viewport(), {180, 60}, {180, 60 + 2 * PullControl::kTriggerDistance + 40}, 8);
        ASSERT_TRUE(settle(list)) << l.language;
        EXPECT_FALSE(list->lookupFailed()) << l.language;
        EXPECT_EQ(table->headerWidget(0), nullptr) << l.language;
        EXPECT_EQ(table->numberOfRows(0), 3) << l.language;
        QPointer<FTMoreAppsViewController> closing = list;
        list->buttonDonePressed();
        ASSERT_TRUE(testenv::pumpUntil(
            [&] {
                step(5);
                return closing.isNull();
            },
            60000));
        windows.clear();
    }
}

TEST_F(MoreAppsTest, FailedLookupsKeepTheRowsAndANonJsonSuccessEmptiesThem)
{
    FTMoreAppsViewController *list = open();
    ASSERT_TRUE(settle(list));
    ASSERT_EQ(list->datasource().size(), 3);
    FixtureHttpServer::Reply half = FixtureHttpServer::json(lookupReply());
    half.mode = Mode::CloseMidBody;
    // A good reply past the cap of lists, within that of images.
    const FixtureHttpServer::Reply large =
        FixtureHttpServer::json(lookupReply() + QByteArray(InfoNetwork::kJsonCap, ' '));
    ASSERT_LT(large.body.size(), InfoNetwork::kImageCap);
    const struct
    {
        const char *what;
        FixtureHttpServer::Reply reply;
        int rows;
        bool failed;
    } pulls[] = {
        {"500", FixtureHttpServer::json(lookupReply(), 500), 3, true},
        {"stall", FixtureHttpServer::mode(Mode::Stall), 3, true},
        {"closed", FixtureHttpServer::mode(Mode::CloseAtOnce), 3, true},
        {"broken off", half, 3, true},
        {"only the developer", FixtureHttpServer::json(R"({"results": [{"wrapperType": "artist"}]})"), 0, false},
        {"good again", FixtureHttpServer::json(lookupReply()), 3, false},
        {"HTML", FixtureHttpServer::html("<html>maintenance</html>"), 0, false},
        {"past the cap of lists", large, 0, true},
    };
    for (const auto &p : pulls) {
        server.set("/lookup", p.reply);
        InfoNetwork::setTimeoutMs(p.reply.mode == Mode::Stall ? kShortRequestMs : kLongRequestMs);
        const int asked = server.requestCount("/lookup");
        // A pull far enough down, let go.
        SectionedList *table = list->tableView();
        table->setContentOffset(0);
        mouse.drag(table->viewport(), {180, 60}, {180, 60 + 2 * PullControl::kTriggerDistance + 40}, 8);
        EXPECT_TRUE(list->refControl()->isRefreshing()) << p.what;
        ASSERT_TRUE(settle(list)) << p.what;
        // The access manager asks once more when a connection closes unanswered.
        EXPECT_GT(server.requestCount("/lookup"), asked) << p.what;
        EXPECT_EQ(list->datasource().size(), p.rows) << p.what;
        EXPECT_EQ(table->numberOfRows(0), p.rows) << p.what;
        EXPECT_EQ(list->lookupFailed(), p.failed) << p.what;
        EXPECT_EQ(table->headerWidget(0) != nullptr, p.failed) << p.what;
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MoreAppsTest, AClickOpensTheProductPageWithTheTokens)
{
    FTMoreAppsViewController *list = open();
    ASSERT_TRUE(settle(list));
    tapRow(list, 2);
    step(5);
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl page = urls->opened.first();
    EXPECT_EQ(page.host(), "store.example");
    EXPECT_EQ(page.path(), "/app/id903");
    EXPECT_EQ(QUrlQuery(page).queryItemValue("at"), "8pQm2d");
    EXPECT_EQ(QUrlQuery(page).queryItemValue("ct"), "More Apps Screen");
    EXPECT_EQ(calls, QStringList{"didSelect 903"});

    // The action button does the same.
    FTMoreApps::sharedManager().setShowActionButton(true);
    list->tableView()->setContentOffset(0);
    list->tableView()->reloadData();
    step(5);
    FTMoreAppsCell *first = cellAt(list, 0);
    ASSERT_TRUE(first->buttonAction()->isVisible());
    EXPECT_EQ(first->buttonAction()->text(), "GET");
    click(first->buttonAction());
    step(5);
    ASSERT_EQ(urls->opened.size(), 2);
    EXPECT_EQ(urls->opened.last().path(), "/app/id901");

    // Without the store's address: the toast, nothing opened.
    settings()->removeObjectForKey(InfoEndpoints::settingKey(InfoEndpoints::Address::StoreWeb));
    tapRow(list, 1);
    step(5);
    EXPECT_EQ(urls->opened.size(), 2);
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(MoreAppsTest, EveryWayOfClosingTakesTheDonePathOnce)
{
    const struct
    {
        const char *way;
    } ways[] = {{"Done"}, {"Esc"}, {"window"}};
    for (const auto &w : ways) {
        calls.clear();
        server.set("/lookup", FixtureHttpServer::json(lookupReply()));
        QPointer<FTMoreAppsViewController> list = open();
        ASSERT_TRUE(settle(list));
        QPointer<FTMoreAppsCell> cell = cellAt(list, 0);
        // A lookup under way when it closes.
        server.set("/lookup", FixtureHttpServer::mode(Mode::Stall));
        list->generateDatasource();
        step(5);
        ASSERT_GT(list->pendingRequests(), 0);
        auto *sheet = dynamic_cast<FTMoreAppsNavigationController *>(NavigationStack::of(list));
        const QString way = QString::fromLatin1(w.way);
        if (way == "Done")
            click(sheet->doneButton());
        else if (way == "Esc")
            QTest::keyClick(list->tableView(), Qt::Key_Escape);
        else
            sheet->QWidget::close();
        EXPECT_EQ(list ? list->pendingRequests() : 0, 0) << w.way << ": replies aborted";
        EXPECT_EQ(cell ? cell->delegate() : nullptr, nullptr) << w.way;
        step(5);
        ASSERT_TRUE(testenv::pumpUntil([&] { return list.isNull(); }, 60000)) << w.way;
        EXPECT_EQ(calls, (QStringList{"willDismiss", "didDismiss"})) << w.way;
        EXPECT_EQ(FTMoreApps::sharedManager().moreAppsVC(), nullptr) << w.way;
        windows.clear();
    }
}

TEST_F(MoreAppsTest, RowsAre84HighWhileTheListIsWiderThanTall)
{
    FTMoreAppsViewController *list = open();
    ASSERT_TRUE(settle(list));
    const int tall = list->tableView()->rowRect({0, 0}).height();
    ASSERT_GT(tall, 84);
    EXPECT_FALSE(cellAt(list, 0)->isSeparatorVisible()) << "screenshots in portrait: no separators";
    QWidget *sheet = list->window();
    sheet->resize(kPhone.height(), kPhone.width());
    step(20);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->tableView()->rowRect({0, row}).height(), 84) << row;
    EXPECT_TRUE(cellAt(list, 0)->isSeparatorVisible());
    sheet->resize(kPhone);
    step(20);
    EXPECT_EQ(list->tableView()->rowRect({0, 0}).height(), tall) << "back without a new lookup";
    EXPECT_EQ(server.requestCount("/lookup"), 1);
}

TEST_F(MoreAppsTest, ApplicationIdsAreLookedUpTogether)
{
    NavigationStack *stack = openStack();
    FTMoreApps::sharedManager().setTitle(QStringLiteral("More"));
    FTMoreApps::sharedManager().presentMoreAppsInViewController(stack->topScreen(), QStringList{"901", "903"}, 1);
    FTMoreAppsViewController *list = FTMoreApps::sharedManager().moreAppsVC();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(settle(list));
    EXPECT_EQ(QUrlQuery(server.lastQuery("/lookup")).queryItemValue("id"), "901,903");
    // No developer record is dropped for an id lookup: the first result stays.
    // Nothing is dropped as the developer's for an id lookup; the record
    // without an id is left out on its own.
    EXPECT_EQ(list->datasource().size(), 3);
    EXPECT_EQ(NavigationStack::of(list)->navigationBar()->title(), "More");
}

} // namespace
