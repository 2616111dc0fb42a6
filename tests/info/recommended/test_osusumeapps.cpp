// The recommended-apps list on screen against the fixture server: one fetch
// per opening that never lists the left-out entry, the cache shown at once
// and kept in its order when the service fails, clicks answered while a
// reply stalls, icons asked once and kept.

#include "tests/info/recommended/osusumefixture.h"

#include "toolkit/controls/subscreentoolbar.h"

#include <QPointer>

namespace {

using Mode = FixtureHttpServer::Reply::Mode;

TEST_F(OsusumeScreenTest, FetchesOncePerOpeningAndNeverListsTheLeftOutEntry)
{
    server.set(kListPath, FixtureHttpServer::json(document()));
    for (int opening = 1; opening <= 2; ++opening) {
        OsusumeAppTableViewController *screen = open(QStringLiteral("beta"));
        ASSERT_TRUE(settle(screen));
        EXPECT_EQ(server.requestCount(kListPath), opening);
        const QStringList shown = shownNames(screen);
        EXPECT_EQ(shown.size(), 2);
        EXPECT_FALSE(shown.join(',').contains("beta")) << shown.join(',').toStdString();
        // The cache holds exactly what is shown, in its order.
        QStringList keys = storedKeys();
        EXPECT_EQ(keys.size(), 2);
        EXPECT_FALSE(keys.contains("beta"));
        for (QString &key : keys)
            key += QStringLiteral(" English");
        EXPECT_EQ(shown, keys);
        windows.clear();
    }
    const QUrlQuery query = server.lastQuery(kListPath);
    EXPECT_EQ(query.queryItemValue("member"), "maker01");
    EXPECT_EQ(query.queryItemValue("id"), "plovik_derur");
    EXPECT_EQ(query.queryItemValue("v"), QStringLiteral(PLOVIK_VERSION_STRING));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(OsusumeScreenTest, ShowsTheRowsInTheUsersLanguage)
{
    server.set(kListPath, FixtureHttpServer::json(document()));
    setLanguage(QStringLiteral("ja"));
    OsusumeAppTableViewController *screen = open();
    ASSERT_TRUE(settle(screen));
    for (const QString &name : shownNames(screen))
        EXPECT_TRUE(name.endsWith(QStringLiteral(" 日本語"))) << name.toStdString();
}

TEST_F(OsusumeScreenTest, FailingRepliesKeepTheCacheInItsOrderOrNoData)
{
    FixtureHttpServer::Reply half = FixtureHttpServer::json(document());
    half.mode = Mode::CloseMidBody;
    const struct
    {
        const char *what;
        FixtureHttpServer::Reply reply;
    } failures[] = {
        {"500", FixtureHttpServer::json(document(), 500)},
        {"404", FixtureHttpServer::json(document(), 404)},
        {"HTML", FixtureHttpServer::html("<html><body>Maintenance</body></html>")},
        {"error object", FixtureHttpServer::json(R"({"error": "unknown member"})")},
        {"closed", FixtureHttpServer::mode(Mode::CloseAtOnce)},
        {"broken off", half},
        {"stall", FixtureHttpServer::mode(Mode::Stall)},
    };
    for (const auto &f : failures) {
        server.set(kListPath, f.reply);
        InfoNetwork::setTimeoutMs(f.reply.mode == Mode::Stall ? kShortRequestMs : kLongRequestMs);
        for (const bool cached : {true, false}) {
            settings()->userDefault()->remove(kListKey);
            if (cached)
                seedCache({"gamma", "alpha", "beta"});
            OsusumeAppTableViewController *screen = open();
            // The cache is there before any reply.
            EXPECT_EQ(shownNames(screen).size(), cached ? 3 : 0) << f.what;
            ASSERT_TRUE(settle(screen)) << f.what;
            EXPECT_EQ(shownNames(screen), cached ? (QStringList{"gamma cached", "alpha cached", "beta cached"})
                                                 : QStringList{})
                << f.what;
            auto *header = qobject_cast<QLabel *>(screen->tableView()->headerWidget(0));
            EXPECT_EQ(header != nullptr, !cached) << f.what;
            if (header) {
                EXPECT_EQ(header->text(), "No Data");
            }
            EXPECT_EQ(storedKeys(), cached ? (QStringList{"gamma", "alpha", "beta"}) : QStringList{}) << f.what;
            windows.clear();
        }
    }
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(OsusumeScreenTest, AnEmptyListDocumentEmptiesTheList)
{
    seedCache({"gamma", "alpha"});
    server.set(kListPath, FixtureHttpServer::json(R"({"gamma": 1})"));
    OsusumeAppTableViewController *screen = open();
    ASSERT_TRUE(settle(screen));
    EXPECT_TRUE(shownNames(screen).isEmpty());
    EXPECT_TRUE(settings()->userDefault()->contains(kListKey));
    EXPECT_TRUE(storedKeys().isEmpty());
}

TEST_F(OsusumeScreenTest, ClicksAreAnsweredWhileAReplyStallsAndOnlyHttpsOpens)
{
    server.set(kListPath, FixtureHttpServer::mode(Mode::Stall));
    seedCache({"alpha", "beta"});
    QList<OsusumeEntry> entries = OsusumeList::fromStored(settings()->userDefault()->value(kListKey));
    entries.append({"plain", {{"en", {{}, "plain", {}, "http://apps.example/plain"}}}});
    entries.append({"script", {{"en", {{}, "script", {}, "javascript:alert(1)"}}}});
    entries.append({"own", {{"en", {{}, "own", {}, "plovik3://SETTING?menu=1"}}}});
    settings()->userDefault()->setValue(kListKey, OsusumeList::toStored(entries));

    OsusumeAppTableViewController *screen = open();
    ASSERT_EQ(shownNames(screen).size(), 5);
    for (int row = 4; row >= 0; --row)
        tapRow(screen, row);
    EXPECT_EQ(urls->opened, (QList<QUrl>{QUrl("https://apps.example/beta"), QUrl("https://apps.example/alpha")}));
    EXPECT_GT(screen->pendingRequests(), 0) << "the list's reply still stalls";
    EXPECT_FALSE(screen->tableView()->selectedIndexPath().isValid());
}

TEST_F(OsusumeScreenTest, ACachedIconCostsNoRequestAndNewOnesAreKept)
{
    server.set(kListPath, FixtureHttpServer::json(document({"alpha", "gamma", "delta"})));
    server.set("/icons/gamma.png", FixtureHttpServer::html("gone", 404));
    server.set("/icons/delta.png", FixtureHttpServer::png({120, 120}, Qt::magenta));
    const QString alphaIcon = server.url("/icons/alpha.png").toString();
    const QString betaIcon = server.url("/icons/beta.png").toString();
    const QString gammaIcon = server.url("/icons/gamma.png").toString();
    const QString deltaIcon = server.url("/icons/delta.png").toString();
    settings()->userDefault()->setValue(
        kImagesKey, QVariantMap{{alphaIcon, QString::fromLatin1(FixtureHttpServer::pngBytes({40, 40}, Qt::black).toBase64())},
                                {gammaIcon, QStringLiteral("not a picture")},
                                {deltaIcon, QString::fromLatin1(QByteArray("<html>a cut picture</html>").toBase64())}});
    seedCache({"beta"});

    OsusumeAppTableViewController *screen = open();
    ASSERT_TRUE(settle(screen));
    EXPECT_EQ(server.requestCount("/icons/alpha.png"), 0);
    EXPECT_EQ(server.requestCount("/icons/beta.png"), 1) << "the cached list's icon, before the reply";
    // Kept data that is no picture is asked for again.
    EXPECT_GE(server.requestCount("/icons/gamma.png"), 1);
    EXPECT_EQ(server.requestCount("/icons/delta.png"), 1);
    QMap<QString, QColor> shown;
    for (ListRow *row : screen->tableView()->visibleRows()) {
        auto *cell = static_cast<OsusumeAppCell *>(row);
        const QImage icon = cell->iconView()->image().image;
        shown.insert(cell->nameLabel()->text().section(' ', 0, 0), icon.isNull() ? QColor() : icon.pixelColor(5, 5));
    }
    EXPECT_EQ(shown.value("alpha"), QColor(Qt::black)) << "the cached icon";
    EXPECT_EQ(shown.value("delta"), QColor(Qt::magenta)) << "fetched again";
    EXPECT_FALSE(shown.value("gamma").isValid()) << "no icon to be had";
    // Kept: what came; not kept: an icon that cannot be had.
    const QVariantMap stored = settings()->userDefault()->dictionaryForKey(kImagesKey).value_or(QVariantMap{});
    EXPECT_TRUE(stored.contains(alphaIcon));
    EXPECT_FALSE(stored.contains(gammaIcon));
    for (const QString &icon : {betaIcon, deltaIcon}) {
        ASSERT_TRUE(stored.contains(icon)) << icon.toStdString();
        const QImage kept = RemoteImages::decode(QByteArray::fromBase64(stored.value(icon).toString().toLatin1()));
        EXPECT_EQ(kept.size(), QSize(120, 120)) << icon.toStdString();
    }
}

TEST_F(OsusumeScreenTest, OfflineShowsTheCacheAndAToastAndAsksNothing)
{
    settings()->removeObjectForKey(InfoEndpoints::settingKey(InfoEndpoints::Address::RecommendedList));
    seedCache({"alpha"});
    OsusumeAppTableViewController *screen = open();
    EXPECT_EQ(OsusumeAppTableViewController::listAddress(), std::nullopt);
    EXPECT_EQ(shownNames(screen), QStringList{"alpha cached"});
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(server.requestCount(kListPath), 0);
}

TEST_F(OsusumeScreenTest, PresentedItHasItsOwnCloseItem)
{
    server.set(kListPath, FixtureHttpServer::json(document()));
    QPointer<OsusumeAppTableViewController> screen = open();
    step(20);
    ASSERT_NE(screen->closeItem(), nullptr);
    click(screen->closeItem());
    step(NavigationStack::kPresentMs + 50);
    EXPECT_TRUE(screen.isNull());

    // Pushed, the navigation bar serves instead.
    NavigationStack *stack = openStack();
    auto *pushed = new OsusumeAppTableViewController;
    push(stack, pushed);
    step(20);
    EXPECT_EQ(pushed->closeItem(), nullptr);
}

} // namespace
