// The outside services' addresses: none built in, set by a setting or a
// PLOVIK_* variable, only https (http only to this machine), values in their
// shapes, and the offline toast.

#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

namespace {

using Address = InfoEndpoints::Address;
using Text = InfoEndpoints::Text;

class InfoEndpointsTest : public EnvironmentTest
{
protected:
    void setSetting(const QString &key, const QString &value)
    {
        UserDefManager::sharedManager()->setString(value, key);
    }
};

const Address kAllAddresses[] = {Address::BlogBase,   Address::BlogSettingsPage, Address::BlogErrorPage,
                                 Address::StoreWeb,   Address::StoreLookup,      Address::RecommendedList,
                                 Address::AdClick,    Address::ShareLink,        Address::TweetComposer,
                                 Address::StoreSearch, Address::DesignerSite,     Address::VintrelStorePage};

TEST_F(InfoEndpointsTest, NoAddressIsBuiltIn)
{
    for (Address which : kAllAddresses) {
        EXPECT_FALSE(InfoEndpoints::address(which).has_value()) << InfoEndpoints::settingKey(which).toStdString();
        EXPECT_TRUE(InfoEndpoints::variableName(which).startsWith("PLOVIK_"));
        EXPECT_TRUE(InfoEndpoints::variableNames().contains(InfoEndpoints::variableName(which)))
            << "the list --help prints names it";
    }
    for (Text which : {Text::StoreProductId, Text::StoreDeveloperId, Text::RecommendedMemberId, Text::SupportMail})
        EXPECT_TRUE(InfoEndpoints::text(which).isEmpty());
}

TEST_F(InfoEndpointsTest, OnlyHttpsOrHttpToThisMachineCounts)
{
    const struct
    {
        const char *text;
        bool counts;
    } cases[] = {
        {"https://blog.example/derur/", true},
        {"HTTPS://blog.example", true},
        {"http://blog.example/", false},
        {"http://127.0.0.1:8080/", true},
        {"http://127.9.3.1/", true},
        {"http://localhost:99/x", true},
        {"http://[::1]:8080/", true},
        {"http://127.0.0.1.evil.example/", false},
        {"http://128.0.0.1/", false},
        {"https://user:secret@blog.example/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"plovik3://SETTING?menu=1", false},
        {"ftp://blog.example/", false},
        {"https:///nohost", false},
        {"not a url at all", false},
    };
    for (const auto &c : cases) {
        setSetting(InfoEndpoints::settingKey(Address::BlogBase), QString::fromUtf8(c.text));
        EXPECT_EQ(InfoEndpoints::address(Address::BlogBase).has_value(), c.counts) << c.text;
    }
}

TEST_F(InfoEndpointsTest, TheVariableWinsOverTheSettingUnlessItIsEmpty)
{
    const QString key = InfoEndpoints::settingKey(Address::StoreLookup);
    const QByteArray variable = InfoEndpoints::variableName(Address::StoreLookup).toLatin1();
    setSetting(key, QStringLiteral("https://from-setting.example"));
    {
        testenv::ScopedEnvironment env({{variable.constData(), "https://from-variable.example"}});
        EXPECT_EQ(InfoEndpoints::address(Address::StoreLookup)->host(), "from-variable.example");
    }
    {
        testenv::ScopedEnvironment env({{variable.constData(), "  "}});
        EXPECT_EQ(InfoEndpoints::address(Address::StoreLookup)->host(), "from-setting.example");
    }
    {
        // A variable that is no service address makes the service offline;
        // it does not fall back to the setting.
        testenv::ScopedEnvironment env({{variable.constData(), "http://from-variable.example"}});
        EXPECT_FALSE(InfoEndpoints::address(Address::StoreLookup).has_value());
    }
}

TEST_F(InfoEndpointsTest, PathsJoinTheBasePathAndTheQueryIsReplaced)
{
    const QString key = InfoEndpoints::settingKey(Address::StoreWeb);
    const struct
    {
        const char *base;
        const char *path;
        const char *expected;
    } cases[] = {
        {"https://store.example", "/lookup", "https://store.example/lookup?a=1"},
        {"https://store.example/", "lookup", "https://store.example/lookup?a=1"},
        {"https://store.example/mirror/", "/lookup", "https://store.example/mirror/lookup?a=1"},
        {"https://store.example/mirror?old=1#top", "/lookup", "https://store.example/mirror/lookup?a=1"},
    };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("a"), QStringLiteral("1"));
    for (const auto &c : cases) {
        setSetting(key, QString::fromUtf8(c.base));
        const std::optional<QUrl> url = InfoEndpoints::address(Address::StoreWeb, QString::fromUtf8(c.path), query);
        ASSERT_TRUE(url.has_value()) << c.base;
        EXPECT_EQ(url->toString(), QString::fromUtf8(c.expected)) << c.base;
    }
}

TEST_F(InfoEndpointsTest, ValuesKeepTheirShapes)
{
    const struct
    {
        Text which;
        const char *value;
        bool kept;
    } cases[] = {
        {Text::StoreProductId, "123456789", true},
        {Text::StoreProductId, "12a", false},
        {Text::StoreProductId, "1/../2", false},
        {Text::StoreDeveloperId, "000111", true},
        {Text::StoreDeveloperId, "1&country=xx", false},
        {Text::RecommendedMemberId, "maker_01", true},
        {Text::RecommendedMemberId, "a b", false},
        {Text::SupportMail, "help@plovik.example", true},
        {Text::SupportMail, "help@plovik.example?cc=x@y.z", false},
        {Text::SupportMail, "no-at-sign", false},
        {Text::CampaignToken, "Spring Screen", true},
        {Text::CampaignToken, "x&y", false},
    };
    for (const auto &c : cases) {
        setSetting(InfoEndpoints::settingKey(c.which), QString::fromUtf8(c.value));
        EXPECT_EQ(InfoEndpoints::text(c.which), c.kept ? QString::fromUtf8(c.value) : QString()) << c.value;
    }
}

TEST_F(InfoEndpointsTest, TheStoreTokensHaveDefaults)
{
    EXPECT_EQ(InfoEndpoints::text(Text::AffiliateToken), "8pQm2d");
    EXPECT_EQ(InfoEndpoints::text(Text::CampaignToken), "More Apps Screen");
    setSetting(InfoEndpoints::settingKey(Text::AffiliateToken), QStringLiteral("other1"));
    EXPECT_EQ(InfoEndpoints::text(Text::AffiliateToken), "other1");
}

TEST_F(InfoEndpointsTest, OfflineIsAToast)
{
    QStringList toasts;
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_TOAST_CALL,
                                                    [&](const QVariantMap &info) {
                                                        toasts << info.value(PostNames::toastMessage).toString();
                                                    });
    InfoEndpoints::reportOffline();
    setLanguage(QStringLiteral("ja"));
    InfoEndpoints::reportOffline();
    NotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_TRUE(toasts[0].contains("no address")) << toasts[0].toStdString();
    EXPECT_TRUE(toasts[1].contains("接続先")) << toasts[1].toStdString();
}

} // namespace
