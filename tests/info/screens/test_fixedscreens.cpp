// The fixed information screens driven with the mouse: the acknowledgements,
// the author's request with its three answers and the thank-you alert, the
// other-apps page with its store buttons; and the review operations of AppReview.

#include "info/etcapp/etcappviewcontroller.h"
#include "info/infoscreens.h"
#include "info/licence/licenceviewcontroller.h"
#include "info/review/onegaiviewcontroller.h"
#include "info/web/webengineavailability.h"
#include "info/web/webunavailableview.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/controls/subscreentoolbar.h"

#include "info/review/appreview.h"

#include "core/settings/settingskeys.h"

#include "tests/info/infoscreenfixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QUrl kStore(QStringLiteral("https://store.example/mirror/"));

class FixedScreensTest : public InfoScreenTest
{
protected:
    qint64 counter() const { return settings()->integerForKey(SettingsKeys::keyOnegaiStrCnt); }
    bool marked() const { return AppReview::isReviewed(); }
};

// The engine ends the whole application where its sandbox cannot start
// (root, a container without user namespaces) unless it is turned off.
TEST(WebEngineAvailability, TheEngineRunsWithItsSandboxOrWithItTurnedOff)
{
    using WebEngineAvailability::Conditions;
    const struct
    {
        Conditions conditions;
        bool runs;
    } cases[] = {
        {{false, false, true}, true},  {{false, true, true}, false}, {{false, false, false}, false},
        {{true, true, true}, true},    {{true, false, false}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebEngineAvailability::canRun(c.conditions), c.runs)
            << c.conditions.sandboxDisabled << c.conditions.runsAsRoot << c.conditions.userNamespaces;
}

TEST_F(FixedScreensTest, WhereTheWebEngineCannotRunTheWebScreensSaySoAndHowToAllowIt)
{
    WebEngineAvailability::overrideForTests(false);
    setAddress(InfoEndpoints::Address::BlogSettingsPage, server.url("/blog/entry.html"));
    for (const char *language : {"en", "ja"}) {
        setLanguage(QString::fromLatin1(language));
        NavigationStack *stack = openStack();
        for (QWidget *screen : {InfoScreens::makeHelp(), InfoScreens::makeRecommendedSettingsBlog("Recommended")}) {
            auto *notice = dynamic_cast<WebUnavailableView *>(screen);
            ASSERT_NE(notice, nullptr) << language;
            push(stack, notice);
            EXPECT_TRUE(notice->message()->isVisible());
            EXPECT_TRUE(notice->message()->text().contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << language;
            EXPECT_EQ(stack->topScreen(), notice);
        }
        EXPECT_EQ(stack->navigationBar()->title(), "Recommended");
        windows.clear();
    }
    EXPECT_EQ(server.requestCount("/blog/entry.html"), 0);
    WebEngineAvailability::overrideForTests(std::nullopt);
}

TEST_F(FixedScreensTest, TheAcknowledgementsNameWhatThisBuildShips)
{
    NavigationStack *stack = openStack();
    auto *licence = new LicenceViewController;
    push(stack, licence);
    EXPECT_EQ(stack->navigationBar()->title(), "Licence");
    const QString text = licence->textview()->toPlainText();
    EXPECT_TRUE(licence->textview()->isReadOnly());
    for (const QString &name : {QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), QStringLiteral("Qt WebEngine"),
                                QStringLiteral("Chromium"), QStringLiteral("libical"), QStringLiteral("libplist"),
                                QStringLiteral("Flite"), QStringLiteral("Noto Sans CJK"), QStringLiteral("DejaVu"),
                                QStringLiteral("LGPL-3.0"), QStringLiteral("MPL-2.0"), QStringLiteral("OFL-1.1"),
                                QStringLiteral("効果音")})
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    EXPECT_TRUE(LicenceViewController::shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(LicenceViewController::shouldAutorotateToInterfaceOrientation(3));
}

TEST_F(FixedScreensTest, EachAnswerOfTheRequestStoresItsCountAndCloses)
{
    setAddress(InfoEndpoints::Address::StoreWeb, kStore);
    setText(InfoEndpoints::Text::StoreProductId, QStringLiteral("424242"));
    const QUrl review(QStringLiteral("https://store.example/mirror/us/app/plovik-derur/id424242?l=ja&ls=1&mt=8"));
    const struct
    {
        const char *button;
        qint64 count;
        bool opensReview;
    } cases[] = {{"later", 0, false}, {"close", -99999, false}, {"review", -99999, true}};
    for (const auto &c : cases) {
        settings()->setInteger(60, SettingsKeys::keyOnegaiStrCnt);
        settings()->removeObjectForKey(QString::fromLatin1(AppReview::kReviewedKey));
        urls->opened.clear();
        NavigationStack *stack = openStack();
        QPointer<OnegaiViewController> onegai = new OnegaiViewController;
        present(stack, onegai);
        ASSERT_EQ(stack->presentedScreen(), onegai.data());
        const QString button = QString::fromLatin1(c.button);
        click(button == "later" ? onegai->laterButton() : button == "close" ? onegai->closeButton()
                                                                             : onegai->reviewButton());
        EXPECT_EQ(counter(), c.count) << c.button;
        // The marker waits for the page, which opens 0.2 s later.
        EXPECT_FALSE(marked()) << c.button;
        EXPECT_TRUE(urls->opened.isEmpty()) << c.button;
        step(NavigationStack::kPresentMs + 50);
        EXPECT_TRUE(onegai.isNull()) << c.button << ": the screen closed";
        EXPECT_EQ(stack->presentedScreen(), nullptr);
        EXPECT_EQ(urls->opened, c.opensReview ? QList<QUrl>{review} : QList<QUrl>{}) << c.button;
        EXPECT_EQ(marked(), c.opensReview) << c.button;
        windows.clear();
    }
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(FixedScreensTest, OnlyAnOpenedReviewPageSetsTheMarker)
{
    // Offline: a toast, nothing opened, nothing marked.
    AppReview::doReview();
    step(250);
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_FALSE(marked());

    // A product id without a store, and a store without a product id: offline too.
    setText(InfoEndpoints::Text::StoreProductId, QStringLiteral("424242"));
    EXPECT_FALSE(AppReview::reviewPageUrl().has_value());
    settings()->removeObjectForKey(InfoEndpoints::settingKey(InfoEndpoints::Text::StoreProductId));
    setAddress(InfoEndpoints::Address::StoreWeb, kStore);
    EXPECT_FALSE(AppReview::reviewPageUrl().has_value());
    setText(InfoEndpoints::Text::StoreProductId, QStringLiteral("424242"));

    // The route could not open it: still nothing marked.
    urls->answer = false;
    AppReview::doReview();
    step(150);
    EXPECT_TRUE(urls->opened.isEmpty()) << "not before 0.2 s";
    step(100);
    EXPECT_EQ(urls->opened.size(), 1);
    EXPECT_FALSE(marked());

    urls->answer = true;
    EXPECT_TRUE(AppReview::doReview2());
    EXPECT_TRUE(marked());
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(FixedScreensTest, TheThankYouAlertComesOnlyWithTheMarker)
{
    NavigationStack *stack = openStack();
    present(stack, new OnegaiViewController);
    EXPECT_EQ(alerts->count(), 0);
    stack->dismiss(false);

    settings()->setString(QStringLiteral("reviewed"), QString::fromLatin1(AppReview::kReviewedKey));
    auto *onegai = new OnegaiViewController;
    present(stack, onegai);
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().kind, AlertRequest::Kind::Alert);
    EXPECT_EQ(alerts->last().title, QStringLiteral("度々すみません"));
    EXPECT_TRUE(alerts->last().message.startsWith(QStringLiteral("以前レビュー頂いた方ですね？")));
    EXPECT_EQ(alerts->titles(), QStringList{"OK"});
    // OK only closes the alert; the request stays.
    EXPECT_TRUE(alerts->choose(QStringLiteral("OK")));
    EXPECT_EQ(stack->presentedScreen(), onegai);
    EXPECT_EQ(counter(), 0);
}

TEST_F(FixedScreensTest, EachStoreButtonOpensItsPageAndTheScreenStays)
{
    NavigationStack *stack = openStack();
    QPointer<EtcAppViewController> page = new EtcAppViewController;
    present(stack, page);
    EXPECT_EQ(page->lblTitle()->text(), QStringLiteral("おすすめアプリ"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(page->lblAppTitle(i)->text(), EtcAppViewController::entry(i).name);
        EXPECT_EQ(page->btnItunes(i)->text(), QStringLiteral("ストアで開く"));
        EXPECT_FALSE(page->ivIcon(i)->image().isNull()) << "icon " << i;
    }

    // Offline: the toast, nothing opened.
    click(page->btnItunes(0));
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_TRUE(urls->opened.isEmpty());

    setAddress(InfoEndpoints::Address::StoreWeb, kStore);
    click(page->btnItunes(1));
    click(page->btnItunes(0));
    EXPECT_EQ(urls->opened,
              (QList<QUrl>{QUrl("https://store.example/mirror/jp/app/plovik-memo/id100000002?mt=8"),
                           QUrl("https://store.example/mirror/jp/app/plovik-countdown/id100000001?mt=8")}));
    step(NavigationStack::kPresentMs + 50);
    EXPECT_EQ(stack->presentedScreen(), page.data());

    click(page->closeButton());
    step(NavigationStack::kPresentMs + 50);
    EXPECT_TRUE(page.isNull());
}

} // namespace
