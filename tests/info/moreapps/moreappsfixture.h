/*
 * Points the store lookup address at the fixture server, serves a JSON lookup reply with coloured
 * PNG icons and screenshots, and records the shared presenter's dismiss and select callbacks into
 * calls. The presenter is one shared instance, so TearDown clears its callbacks, title and button
 * and price flags before the base fixture tears down. open() shows the list over a fresh
 * navigation stack, and settle() then steps the clock until its requests, refresh and pull are
 * done. cellAt(), shownTitles() and tapRow() read and drive the list's rows.
 */
#pragma once

// The more-apps list as the settings screen opens it (through the shared
// presenter, developer id, screenshots), against a lookup service on the
// fixture server with three applications of the maker besides the
// developer's own record, this application and one without screenshots.

#include "info/moreapps/ftbuttoncell.h"
#include "info/moreapps/ftmoreapps.h"
#include "info/moreapps/ftmoreappscell.h"
#include "info/moreapps/ftmoreappsnavigationcontroller.h"
#include "info/moreapps/ftmoreappsviewcontroller.h"
#include "info/moreapps/ftstarview.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"

#include "tests/info/infoscreenfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

class MoreAppsTest : public InfoScreenTest
{
protected:
    // Matches the artistId 1234 of the artist record in lookupReply().
    static inline const QString kDeveloperId = QStringLiteral("1234");

    void SetUp() override
    {
        InfoScreenTest::SetUp();
        // The lookup reply is served at /lookup on this base address.
        setAddress(InfoEndpoints::Address::StoreLookup, server.url("/"));
        setAddress(InfoEndpoints::Address::StoreWeb, QUrl("https://store.example"));
        server.set("/lookup", FixtureHttpServer::json(lookupReply()));
        // record() picks icons by id % 10, so 901, 902 and 903 get /icon/1.png, /icon/2.png and
        // /icon/3.png; 999 and 904 ask for /icon/9.png and /icon/4.png, for which nothing is set
        // here.
        server.set("/icon/1.png", FixtureHttpServer::png({120, 120}, QColor(0xe9, 0x5f, 0x3a)));
        server.set("/icon/2.png", FixtureHttpServer::png({120, 120}, QColor(0x3a, 0x8f, 0xe9)));
        server.set("/icon/3.png", FixtureHttpServer::png({120, 120}, QColor(0x4c, 0xb0, 0x5a)));
        // The tall shots are 180 by 320 and the wide one 320 by 180, so the rows get both the
        // portrait and the landscape layout.
        server.set("/shot/tall-a.png", FixtureHttpServer::png({180, 320}, QColor(0xd8, 0xe6, 0xf5)));
        server.set("/shot/tall-b.png", FixtureHttpServer::png({180, 320}, QColor(0xf5, 0xe1, 0xd8)));
        server.set("/shot/wide.png", FixtureHttpServer::png({320, 180}, QColor(0xe0, 0xf0, 0xe0)));
        FTMoreApps &presenter = FTMoreApps::sharedManager();
        // Each callback appends a line to calls, so a test can check which ones ran and in what
        // order.
        presenter.setWillDismissBlock([this] { calls << QStringLiteral("willDismiss"); });
        presenter.setDidDismissBlock([this] { calls << QStringLiteral("didDismiss"); });
        presenter.setDidSelectAppBlock([this](qint64 id) { calls << QStringLiteral("didSelect %1").arg(id); });
    }

    void TearDown() override
    {
        FTMoreApps &presenter = FTMoreApps::sharedManager();
        // Empty blocks unhook the lambdas that capture this before the fixture is destroyed.
        presenter.setWillDismissBlock({});
        presenter.setDidDismissBlock({});
        presenter.setDidSelectAppBlock({});
        presenter.setTitle({});
        presenter.setShowActionButton(false);
        presenter.setShowPrice(false);
        InfoScreenTest::TearDown();
    }

    QJsonObject record(qint64 id, const QString &name, double rating, int count, const QStringList &shots,
                       const QString &bundle = {}, bool japanese = false) const
    {
        // Screenshot paths become absolute URLs on the fixture server; an empty bundle gives
        // maker.app<id>.
        QJsonArray urls;
        for (const QString &shot : shots)
            urls.append(server.url(shot).toString());
        // The id is stored as a double because JSON numbers are doubles.
        return {{"trackId", double(id)},
                {"trackName", name},
                {"artistName", "Plovik Works"},
                {"bundleId", bundle.isEmpty() ? QStringLiteral("maker.app%1").arg(id) : bundle},
                {"artworkUrl512", server.url(QStringLiteral("/icon/%1.png").arg(id % 10)).toString()},
                {"averageUserRating", rating},
                {"userRatingCount", count},
                {"formattedPrice", "¥250"},
                {"description", japanese ? QStringLiteral("%1は、その日の用事を短い一覧にまとめます。").arg(name)
                                         : QStringLiteral("%1 keeps the day's errands in one short list.").arg(name)},
                {"screenshotUrls", urls}};
    }

    // The store's answer; in Japanese as the store of Japan gives it.
    QByteArray lookupReply(bool japanese = false) const
    {
        const auto name = [japanese](const char *english, const char *inJapanese) {
            return QString::fromUtf8(japanese ? inJapanese : english);
        };
        // Record 999 carries this bundle id, so it stands for this application itself.
        const QString own = FTMoreAppsViewController::kOwnBundleId;
        // The artist record comes first and has no trackName; 902 has the long name, 904 an empty
        // screenshot list, and the ratings 4.5, 5, 4.3, 3 and 3.0 mix whole, half and in-between
        // values.
        QJsonArray results{
            QJsonObject{{"wrapperType", "artist"}, {"artistId", 1234.0}, {"artistName", "Plovik Works"}},
            record(901, name("Plovik Countdown", "Plovik カウントダウン"), 4.5, 120,
                   {"/shot/tall-a.png", "/shot/tall-b.png"}, {}, japanese),
            record(999, name("Plovik itself", "Plovik そのもの"), 5, 10, {"/shot/tall-a.png"}, own, japanese),
            record(902,
                   name("Plovik Memo: a notebook that turns notes into events",
                        "Plovik メモ：思いつきを予定に変えるノート"),
                   4.3, 35, {"/shot/wide.png"}, {}, japanese),
            record(904, name("No screenshots", "スクリーンショットなし"), 3, 2, {}, {}, japanese),
            record(903, name("Plovik Timer", "Plovik タイマー"), 3.0, 8, {"/shot/tall-b.png"}, {}, japanese),
        };
        // resultCount is the number of results, six including the artist record.
        return QJsonDocument(QJsonObject{{"resultCount", results.size()}, {"results", results}}).toJson();
    }

    // The settings screen's way: developer id, screenshots, over a screen of the window.
    FTMoreAppsViewController *open(int descriptionType = 2)
    {
        NavigationStack *stack = openStack();
        FTMoreApps::sharedManager().presentMoreAppsInViewController(stack->topScreen(), kDeveloperId, descriptionType);
        FTMoreAppsViewController *list = FTMoreApps::sharedManager().moreAppsVC();
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        return list;
    }

    bool settle(FTMoreAppsViewController *list, int timeoutMs = kRequestGuardMs)
    {
        // Each poll steps the stepped clock by 5 ms, and the list counts as settled once nothing
        // is pending, no refresh runs and the pull offset is back at zero.
        const bool done = testenv::pumpUntil(
            [&] {
                step(5);
                return list->pendingRequests() == 0 && !list->refControl()->isRefreshing() &&
                       list->tableView()->pullOffset() == 0;
            },
            timeoutMs);
        // Five more steps let work queued by the last answers run; the return value still reports
        // only whether the condition was met in time.
        for (int i = 0; i < 5; ++i)
            step(5);
        return done;
    }

    static FTMoreAppsCell *cellAt(FTMoreAppsViewController *list, int row)
    {
        // The cast assumes that row 0 of section 0 onward holds FTMoreAppsCell widgets.
        return static_cast<FTMoreAppsCell *>(list->tableView()->rowWidget({0, row}));
    }

    static QStringList shownTitles(FTMoreAppsViewController *list)
    {
        QStringList titles;
        // Titles follow the datasource order, and a record without trackName gives an empty
        // string.
        for (const QJsonObject &record : list->datasource())
            titles << record.value("trackName").toString();
        return titles;
    }

    void tapRow(FTMoreAppsViewController *list, int row)
    {
        SectionedList *table = list->tableView();
        // Scrolling without animation puts the row at the top at once, and rowRect shifted by the
        // content offset gives viewport coordinates; the tap lands 40 pixels below the row's top.
        table->scrollToRow({0, row}, SectionedList::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        const QRect rect = table->rowRect({0, row}).translated(0, -table->contentOffset());
        mouse.tap(table->viewport(), QPoint(rect.center().x(), rect.top() + 40));
        QCoreApplication::processEvents();
    }

    QStringList calls;
};
