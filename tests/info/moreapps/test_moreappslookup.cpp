// The store lookup of the more-apps list as tables: its address, what each
// reply makes of the rows, the user's country, and the height cache.

#include "info/moreapps/ftmoreappsviewcontroller.h"
#include "info/moreapps/moreappslookup.h"

#include "core/settings/infoendpoints.h"
#include "core/settings/userdefmanager.h"

#include "tests/support/environmentfixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject app(qint64 id, const QString &bundle = {}, bool phoneShots = true, bool padShots = true)
{
    QJsonObject record{{"trackId", double(id)},
                       {"trackName", QStringLiteral("App %1").arg(id)},
                       {"bundleId", bundle.isEmpty() ? QStringLiteral("maker.app%1").arg(id) : bundle}};
    if (phoneShots)
        record.insert("screenshotUrls", QJsonArray{"https://img.example/p.png"});
    if (padShots)
        record.insert("ipadScreenshotUrls", QJsonArray{"https://img.example/t.png"});
    return record;
}

FetchReply reply(const QJsonArray &results, int status = 200)
{
    return {FetchReply::Outcome::Received, status, QJsonDocument(QJsonObject{{"results", results}}).toJson(), {}};
}

QList<qint64> idsOf(const std::optional<QList<QJsonObject>> &rows)
{
    QList<qint64> ids;
    for (const QJsonObject &row : rows.value_or(QList<QJsonObject>{}))
        ids << qint64(row.value("trackId").toDouble());
    return ids;
}

const QJsonObject kDeveloper{{"wrapperType", "artist"}, {"artistId", 1234.0}, {"artistName", "Maker"}};

TEST(MoreAppsLookup, WhatEachReplyMakesOfTheRows)
{
    const QString own = FTMoreAppsViewController::kOwnBundleId;
    const struct
    {
        const char *what;
        FetchReply reply;
        bool developer;
        bool tablet;
        std::optional<QList<qint64>> rows; // nullopt: the rows stay
    } cases[] = {
        {"the store's order without the developer", reply({kDeveloper, app(30), app(10), app(20)}), true, false,
         QList<qint64>{30, 10, 20}},
        {"only the developer", reply({kDeveloper}), true, false, QList<qint64>{}},
        {"the first record goes whatever it is", reply({app(1), app(2)}), true, false, QList<qint64>{2}},
        {"applications by id keep their first", reply({app(1)}), false, false, QList<qint64>{1}},
        {"no applications by id", reply({}), false, false, QList<qint64>{}},
        {"never this application", reply({kDeveloper, app(1, own), app(2)}), true, false, QList<qint64>{2}},
        {"no phone screenshots", reply({kDeveloper, app(1, {}, false, true), app(2)}), true, false,
         QList<qint64>{2}},
        {"no tablet screenshots on a tablet", reply({kDeveloper, app(1, {}, true, false), app(2)}), true, true,
         QList<qint64>{2}},
        {"wrong types and no numeric id",
         reply({kDeveloper, 5, "x", QJsonObject{{"trackId", "7"}, {"screenshotUrls", QJsonArray{"u"}}}, app(8)}),
         true, false, QList<qint64>{8}},
        {"screenshots that are no texts",
         reply({kDeveloper, QJsonObject{{"trackId", 9.0}, {"screenshotUrls", QJsonArray{1, 2}}}, app(3)}), true,
         false, QList<qint64>{3}},
        {"HTML", {FetchReply::Outcome::Received, 200, "<html>busy</html>", {}}, true, false, QList<qint64>{}},
        {"an array at the top", {FetchReply::Outcome::Received, 200, "[1,2]", {}}, true, false, QList<qint64>{}},
        {"results that are no array", {FetchReply::Outcome::Received, 200, R"({"results": {}})", {}}, true, false,
         QList<qint64>{}},
        {"500", reply({kDeveloper, app(1)}, 500), true, false, std::nullopt},
        {"404", reply({kDeveloper, app(1)}, 404), true, false, std::nullopt},
        {"no reply", {FetchReply::Outcome::Failed, 0, {}, "closed"}, true, false, std::nullopt},
        {"too slow", {FetchReply::Outcome::TimedOut, 0, {}, "late"}, true, false, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto rows = MoreAppsLookup::rowsFromReply(c.reply, c.developer, c.tablet, own);
        ASSERT_EQ(rows.has_value(), c.rows.has_value()) << c.what;
        if (rows) {
            EXPECT_EQ(idsOf(rows), *c.rows) << c.what;
        }
    }
}

class MoreAppsAddress : public EnvironmentTest
{
};

TEST_F(MoreAppsAddress, TheQueryNamesWhoIsLookedUpAndTheCountry)
{
    EXPECT_FALSE(MoreAppsLookup::address({QStringLiteral("1234"), {}}, "US").has_value()) << "offline";
    UserDefManager::sharedManager()->setString(QStringLiteral("https://lookup.example"),
                                               InfoEndpoints::settingKey(InfoEndpoints::Address::StoreLookup));
    const QUrl developer = *MoreAppsLookup::address({QStringLiteral("1234"), {}}, "JP");
    EXPECT_EQ(developer.path(), "/lookup");
    const QUrlQuery query(developer);
    EXPECT_EQ(query.queryItemValue("id"), "1234");
    EXPECT_EQ(query.queryItemValue("entity"), "software");
    EXPECT_EQ(query.queryItemValue("country"), "JP");
    const QUrl apps = *MoreAppsLookup::address({{}, {"11", "22", "33"}}, "us");
    EXPECT_EQ(QUrlQuery(apps).queryItemValue("id"), "11,22,33");
    EXPECT_FALSE(MoreAppsLookup::address({{}, {}}, "us").has_value());
}

TEST_F(MoreAppsAddress, TheCountryComesFromTheRegionOrIsUs)
{
    const struct
    {
        const char *locale;
        const char *country;
    } cases[] = {{"ja_JP.UTF-8", "JP"}, {"en_GB.UTF-8", "GB"}, {"de_AT.UTF-8", "AT"}, {"C", "us"}, {"POSIX", "us"}};
    for (const auto &c : cases) {
        setRegion(c.locale);
        EXPECT_EQ(FTMoreAppsViewController::getUserCountry(), QString::fromLatin1(c.country)) << c.locale;
    }
}

TEST(MoreAppsHeights, RowsAnswerTheCacheOnlyWhileTallerThanWide)
{
    const QHash<int, double> heights{{0, 301.6}, {2, 120.25}};
    const struct
    {
        int row;
        QSize view;
        double height;
    } cases[] = {
        {0, {375, 667}, double(float(301.6))}, {2, {375, 667}, double(float(120.25))}, {1, {375, 667}, 84},
        {0, {667, 375}, 84},                    {0, {500, 500}, 84},                     {5, {667, 375}, 84},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FTMoreAppsViewController::heightFor(heights, c.row, c.view), c.height)
            << c.row << " in " << c.view.width() << "x" << c.view.height();
}

TEST(MoreAppsHeights, AReportCountsOnlyWhenItRoundsToAnotherPoint)
{
    const QHash<int, double> heights{{0, 100.4}, {1, 100.5}, {2, -3.5}};
    const struct
    {
        int row;
        double reported;
        bool isNew;
    } cases[] = {
        {0, 100.0, false}, {0, 100.49, false}, {0, 99.5, false}, {0, 100.5, true}, {0, 99.49, true},
        {1, 100.6, false}, {1, 101.4, false},  {1, 100.4, true}, {2, -3.6, false}, {2, -3.4, true},
        {7, 100.0, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FTMoreAppsViewController::isNewHeight(heights, c.row, c.reported), c.isNew)
            << c.row << ": " << c.reported;
}

} // namespace
