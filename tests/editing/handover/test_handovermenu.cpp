// The hand-over from the postpone menu and the day list, with the mouse: the
// link button and the long swipe, the messages when an application is
// missing (one each), the up swipe's post and the right swipe's share.

#include "tests/editing/handover/handoverfixture.h"

#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/sheets/sheetview.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class HandOverMenu : public HandOverTest
{
protected:
    // A new menu with the link setting, opened over the first timed event of
    // today's list.
    void openWithLink(qint64 link)
    {
        setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, link);
        reCreateEventMoveView();
        ASSERT_NO_FATAL_FAILURE(openOn(dayList(0)));
    }

    // Nothing told the user anything.
    void expectNoMessage() const
    {
        EXPECT_EQ(alerts->count(), 0) << alerts->titles().join(", ").toStdString();
        EXPECT_TRUE(banner().isEmpty()) << banner().toStdString();
        EXPECT_TRUE(shell->alerts().empty());
        EXPECT_TRUE(postedToasts.isEmpty());
    }
};

TEST_F(HandOverMenu, TheLinkButtonOfATimedEventOpensTheLinkedApplicationAndTheMenuStays)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist & co, 100%"), on(20, 12, 30));
    struct Case
    {
        qint64 link;
        QString expected;
    };
    const Case cases[] = {
        {1, encoded(HandOverUrls::countdownUrl(dentist, false, on(20, 10)))},
        {2, encoded(HandOverUrls::dueUrl(dentist, on(20, 10), QStringLiteral("Europe/Berlin")))},
        {3, encoded(HandOverUrls::ringvaleUrl(dentist))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        urls->opened.clear();
        ASSERT_NO_FATAL_FAILURE(openWithLink(c.link));
        SkinButton *link = page().btnVrlLink();
        ASSERT_TRUE(link->isVisible());
        EXPECT_FALSE(page().imgFukiDmy()->isVisible());

        click(link);
        EXPECT_EQ(urlTexts(urls->opened), QStringList{c.expected});
        EXPECT_NE(ViewLayer::of(link)->animationForKey(QStringLiteral("animation_CallAlarm_button")), nullptr)
            << "the button pops";
        expectNoMessage();
        step(1000);
        EXPECT_TRUE(isOpen()) << "the link leaves the menu open";
        menu->tapCancel();
        ASSERT_TRUE(stepUntilClosed());
    }
    EXPECT_EQ(urlTexts(urls->opened).first().left(22), QStringLiteral("ringvale://add?title=D"));
}

TEST_F(HandOverMenu, NoLinkButtonWithoutALinkOrForAnAllDayEventAndOtherValuesOpenNothing)
{
    addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    ASSERT_NO_FATAL_FAILURE(openWithLink(0));
    EXPECT_FALSE(page().btnVrlLink()->isVisible());
    EXPECT_TRUE(page().imgFukiDmy()->isVisible());
    menu->tapCancel();
    ASSERT_TRUE(stepUntilClosed());

    clearDay();
    addAllDay(QStringLiteral("Holiday"), QDate(2024, 3, 20));
    setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, 1);
    reCreateEventMoveView();
    ASSERT_NO_FATAL_FAILURE(openOn(dayList(0), kFirstAllDay));
    EXPECT_FALSE(page().btnVrlLink()->isVisible()) << "an all-day event has the ornament";
    EXPECT_TRUE(page().imgFukiDmy()->isVisible());

    // Called as the day list and the editor do: 0 and values above 3 do nothing.
    for (const qint64 link : {0, 4, 99, -1}) {
        setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, link);
        menu->tapVintrel();
    }
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_TRUE(urls->asked.isEmpty());
    expectNoMessage();
}

TEST_F(HandOverMenu, TheDayListsLongSwipeHandsTheEventOverWithTheMenuClosed)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, 1);
    setSetting(SettingsKeys::USERDEF_SETTINGS_DEF_VRLALRETURN, 1);
    reCreateEventMoveView();
    PlovikViewController *list = dayList(0);
    swipeAndAct(list, kFirstTimed, -0.8);
    step(800);
    EXPECT_EQ(urlTexts(urls->opened),
              QStringList{"vintrelbrennjp://vintrelbrennjp?date,2024,3,20,12,30,0,plovikbrennjp://,START"});
    EXPECT_FALSE(isOpen());
    expectNoMessage();
}

TEST_F(HandOverMenu, TheKeysReachTheMenuAgainOnceASheetOrDialogOverItIsCancelled)
{
    addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    AlertPresenter::install(nullptr); // the sheets as the user gets them
    urls->canOpenAnswer = false;
    setSetting(SettingsKeys::USERDEF_SWIPERIGHT_MAIL, 1);
    ASSERT_NO_FATAL_FAILURE(openWithLink(1));
    QWindow *window = menu->view()->window()->windowHandle();
    ASSERT_NE(window, nullptr);

    // The not-installed sheet, cancelled with the mouse: the arrows work again.
    click(page().btnVrlLink());
    step(SheetView::kOpenMs + 50);
    auto *sheet = menu->view()->window()->findChild<SheetView *>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->button(QStringLiteral("Cancel")), nullptr);
    click(sheet->button(QStringLiteral("Cancel")));
    step(SheetView::kOpenMs + 50);
    ASSERT_EQ(menu->view()->window()->findChild<SheetView *>(), nullptr);
    QTest::keyClick(window, Qt::Key_Left);
    step(PostponeWeekdayPage::kSlideSeconds * 1000 + 50);
    EXPECT_TRUE(menu->flgSecViewActive()) << "the left arrow brings the weekday page";
    QTest::keyClick(window, Qt::Key_Right);
    step(PostponeWeekdayPage::kSlideSeconds * 1000 + 50);
    ASSERT_FALSE(menu->flgSecViewActive());

    // The share dialog, closed with the mouse: Esc closes the menu.
    flick(120, 0);
    step(300);
    ASSERT_NE(handOver().shareSheet(), nullptr);
    clickButton(handOver().shareSheet(), QStringLiteral("Close"));
    step(400);
    ASSERT_EQ(handOver().shareSheet(), nullptr);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(stepUntilClosed()) << "Esc closes the menu";
    AlertPresenter::install(alerts);
}

TEST_F(HandOverMenu, WithoutVintrelAPhoneOffersItsStorePageInOneSheet)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    urls->canOpenAnswer = false;
    ASSERT_NO_FATAL_FAILURE(openWithLink(1));
    click(page().btnVrlLink());

    EXPECT_EQ(urlTexts(urls->asked), QStringList{encoded(HandOverUrls::countdownUrl(dentist, false, on(20, 10)))});
    EXPECT_TRUE(urls->opened.isEmpty()) << "not tried: the sheet is the only message";
    ASSERT_EQ(alerts->count(), 1);
    const AlertRequest &sheet = alerts->last();
    EXPECT_EQ(sheet.kind, AlertRequest::Kind::ActionSheet);
    EXPECT_EQ(sheet.title, QStringLiteral("Vintrel is not installed."));
    EXPECT_EQ(alerts->titles(), (QStringList{"Open Vintrel's store page", "Cancel"}));
    EXPECT_EQ(sheet.actions[0].style, AlertAction::Style::Destructive);
    EXPECT_EQ(sheet.actions[1].style, AlertAction::Style::Cancel);
    EXPECT_EQ(alerts->shown.last().host, menu->view()->window());
    EXPECT_TRUE(banner().isEmpty());
    EXPECT_TRUE(shell->alerts().empty());

    // Cancel: nothing. The store page: opened when it has an address...
    ASSERT_TRUE(alerts->choose(QStringLiteral("Cancel")));
    EXPECT_TRUE(urls->opened.isEmpty());
    settings()->setString(QStringLiteral("https://store.example/app/vintrel"), QStringLiteral("INFO_VINTREL_STORE_URL"));
    click(page().btnVrlLink());
    ASSERT_TRUE(alerts->choose(QStringLiteral("Open Vintrel's store page")));
    EXPECT_EQ(urlTexts(urls->opened), QStringList{"https://store.example/app/vintrel"});
    EXPECT_TRUE(postedToasts.isEmpty());

    // ... and says it is unavailable without one.
    urls->opened.clear();
    settings()->removeObjectForKey(QStringLiteral("INFO_VINTREL_STORE_URL"));
    click(page().btnVrlLink());
    ASSERT_TRUE(alerts->choose(QStringLiteral("Open Vintrel's store page")));
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_EQ(postedToasts, QStringList{L(QStringLiteral("INFO_OFFLINE"))});
    EXPECT_TRUE(isOpen());
}

TEST_F(HandOverMenu, ATabletLeavesAMissingVintrelToTheRoutersAlert)
{
    StyleInputs::setPadOverride(true);
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    urls->canOpenAnswer = false;
    urls->answer = false;
    ASSERT_NO_FATAL_FAILURE(openWithLink(1));
    menu->tapVintrel();
    EXPECT_EQ(urlTexts(urls->opened), QStringList{encoded(HandOverUrls::countdownUrl(dentist, false, on(20, 10)))});
    EXPECT_EQ(alerts->count(), 0);
    EXPECT_TRUE(banner().isEmpty());
}

TEST_F(HandOverMenu, EachOtherMissingApplicationIsToldOnce)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    urls->canOpenAnswer = false;
    urls->answer = false;

    // The alarm application: a banner naming it, nothing opened.
    ASSERT_NO_FATAL_FAILURE(openWithLink(3));
    click(page().btnVrlLink());
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_EQ(banner(), QStringLiteral("Ringvale (the alarm application) is not installed."));
    EXPECT_EQ(alerts->count(), 0);

    // Due: asked to open it, the route refused; the alert names Due.
    delete RNNotificationView::sharedInstance();
    setSetting(SettingsKeys::USERDEF_VRL_LINK_ON, 2);
    click(page().btnVrlLink());
    EXPECT_EQ(urlTexts(urls->opened), QStringList{encoded(HandOverUrls::dueUrl(dentist, on(20, 10), "Europe/Berlin"))});
    EXPECT_TRUE(banner().isEmpty());
    EXPECT_EQ(alerts->count(), 0);
    ASSERT_EQ(shell->alerts().size(), 1u);
    EXPECT_EQ(shell->alerts().back().message, QStringLiteral("Due is not installed."));
    menu->tapCancel();
    ASSERT_TRUE(stepUntilClosed());

    // A post client: "app is not installed!", and the menu closes.
    urls->opened.clear();
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET, 1);
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET_APP, 3);
    reCreateEventMoveView();
    ASSERT_NO_FATAL_FAILURE(openOn(dayList(0)));
    flick(0, -120);
    step(300);
    EXPECT_EQ(urlTexts(urls->asked).last(), QStringLiteral("tweetbot://name/post?text=Dentist"));
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_EQ(banner(), EventHandOver::kClientMissing);
    EXPECT_EQ(alerts->count(), 0);
    EXPECT_TRUE(stepUntilClosed());
}

// An application the desktop has but that did not take its URL (as when a
// URL was too long for the desktop): the alert names the application, never
// the URL, which carries the title, cut to its bound.
TEST_F(HandOverMenu, AFailedOpenNamesTheApplicationNeverItsUrl)
{
    const QString title = QString(HandOverUrls::kMaxTextUnits + 500, QChar(0x4E88));
    addTimed(title, on(20, 12, 30));
    urls->canOpenAnswer = true;
    urls->answer = false;
    const struct
    {
        qint64 link;
        QString told;
        bool banner;
    } cases[] = {
        {1, QStringLiteral("Vintrel is not installed."), false},
        {2, QStringLiteral("Due is not installed."), false},
        {3, QStringLiteral("Ringvale (the alarm application) is not installed."), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        urls->opened.clear();
        shell->clear();
        delete RNNotificationView::sharedInstance();
        ASSERT_NO_FATAL_FAILURE(openWithLink(c.link));
        click(page().btnVrlLink());
        ASSERT_EQ(urls->opened.size(), 1);
        EXPECT_LT(urls->opened.first().toEncoded().size(), 128 * 1024) << "the title cut to its bound";
        if (c.banner) {
            EXPECT_EQ(banner(), c.told);
            EXPECT_TRUE(shell->alerts().empty());
        } else {
            ASSERT_EQ(shell->alerts().size(), 1u);
            EXPECT_EQ(shell->alerts().back().title, QStringLiteral("ERROR"));
            EXPECT_EQ(shell->alerts().back().message, c.told);
        }
        menu->tapCancel();
        ASSERT_TRUE(stepUntilClosed());
    }
}

TEST_F(HandOverMenu, AnEventWithNothingAheadOpensNothingAndSaysSo)
{
    addTimed(QStringLiteral("Breakfast"), on(20, 8), 60);
    ASSERT_NO_FATAL_FAILURE(openWithLink(1));
    ASSERT_TRUE(page().btnVrlLink()->isVisible());
    click(page().btnVrlLink());
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_TRUE(urls->asked.isEmpty());
    EXPECT_EQ(banner(), QStringLiteral("This event is over: there is no date ahead to hand over."));
    EXPECT_EQ(alerts->count(), 0);
    EXPECT_TRUE(isOpen());
}

TEST_F(HandOverMenu, AnUpSwipeFliesThePanelOffAndComposesThePostThatSendCopies)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), on(20, 12, 30));
    change(dentist, [](CalendarEvent &e) { e.setNotes(QStringLiteral("Bring the card")); });
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET, 1);
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET_NOTE, 1);
    ASSERT_NO_FATAL_FAILURE(openWithLink(0));
    const QPoint rest = menu->view()->pos();

    flick(0, -120);
    step(100);
    EXPECT_EQ(handOver().composeSheet(), nullptr) << "the post waits for the panel to start";
    step(150);
    TweetComposeSheet *compose = handOver().composeSheet();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->editor()->toPlainText(), QStringLiteral("Dentist Bring the card"));
    EXPECT_EQ(compose->parentWidget(), menu->view()->window());
    step(1200);
    EXPECT_LT(menu->view()->y() + menu->view()->height(), 0) << "flown off the top";
    EXPECT_LT(ViewLayer::of(menu->btnBack())->opacity(), 0.01);
    EXPECT_TRUE(isOpen());
    EXPECT_NE(menu->view()->pos(), rest);

    clickButton(compose, QStringLiteral("Send"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Dentist Bring the card")) << "no compose page: copied";
    EXPECT_EQ(host.toasts, QStringList{"Copied to the clipboard"});
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_TRUE(stepUntilClosed(600)) << "closes at once, out of sight";
    step(400);
    EXPECT_EQ(handOver().composeSheet(), nullptr);
}

TEST_F(HandOverMenu, ComposedPostsGoToTheComposePageAndCancelOnlyCloses)
{
    addTimed(QStringLiteral("Tea & cake"), on(20, 16));
    settings()->setString(QStringLiteral("https://compose.example/intent"), QStringLiteral("INFO_TWEET_COMPOSER_URL"));
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET, 1);
    ASSERT_NO_FATAL_FAILURE(openWithLink(0));
    flick(0, -120);
    step(300);
    TweetComposeSheet *compose = handOver().composeSheet();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->editor()->toPlainText(), QStringLiteral("Tea & cake")) << "the notes only with the setting 1";
    compose->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(compose->editor(), QStringLiteral(" #5?"));
    clickButton(compose, QStringLiteral("Send"));
    EXPECT_EQ(urlTexts(urls->opened), QStringList{"https://compose.example/intent?text=Tea%20%26%20cake%20%235%3F"});
    EXPECT_TRUE(stepUntilClosed());

    urls->opened.clear();
    ASSERT_NO_FATAL_FAILURE(openOn(dayList(0)));
    flick(0, -120);
    step(300);
    ASSERT_NE(handOver().composeSheet(), nullptr);
    clickButton(handOver().composeSheet(), QStringLiteral("Cancel"));
    EXPECT_TRUE(stepUntilClosed());
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(HandOverMenu, APostOverTheLimitShowsTheBannerAndThePanelComesBack)
{
    addTimed(QString(141, QLatin1Char('x')), on(20, 12, 30));
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET, 1);
    ASSERT_NO_FATAL_FAILURE(openWithLink(0));
    const QPoint rest = menu->view()->pos();
    flick(0, -120);
    step(300);
    EXPECT_EQ(banner(), QStringLiteral("The post is too long: remove 1 characters."));
    EXPECT_EQ(handOver().composeSheet(), nullptr);
    step(1500);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(menu->view()->isVisible());
    EXPECT_EQ(menu->view()->pos(), rest);
    EXPECT_DOUBLE_EQ(ViewLayer::of(menu->btnBack())->opacity(), EventMoveMenu::kBackdropAlpha);
    EXPECT_TRUE(urls->opened.isEmpty());

    // The menu still moves the event.
    click(button(PostponeRow::Day, 2));
    EXPECT_TRUE(stepUntilClosed());
    EXPECT_EQ(storedOn(QString(141, QLatin1Char('x')), QDate(2024, 3, 21)).size(), 1);
}

TEST_F(HandOverMenu, AClientPostOpensItsUrlAndCloses)
{
    addTimed(QStringLiteral("Tea, then https://example.org/a-long-link-to-a-page-about-tea"), on(20, 16));
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET, 1);
    setSetting(SettingsKeys::USERDEF_SWIPEUP_TWEET_APP, 2);
    ASSERT_NO_FATAL_FAILURE(openWithLink(0));
    flick(0, -120);
    step(300);
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrlQuery query(urls->opened.first());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("post"), QUrl::FullyDecoded),
              QStringLiteral("Tea, then https://example.org/a-long-link-to-a-page-about-tea"))
        << "the text handed over keeps its link";
    EXPECT_EQ(query.queryItemValue(QStringLiteral("back"), QUrl::FullyDecoded), QStringLiteral("plovik://"));
    EXPECT_TRUE(stepUntilClosed());
}

TEST_F(HandOverMenu, ARightSwipeSharesTitleDateAndNotesOverTheOpenMenu)
{
    const QString title = QStringLiteral("Tea & cake, 100% ?#");
    const CalendarEvent tea = addTimed(title, on(20, 16));
    change(tea, [](CalendarEvent &e) { e.setNotes(QStringLiteral("at Ann's\n<b>bring</b> cups")); });
    setSetting(SettingsKeys::USERDEF_SWIPERIGHT_MAIL, 1);
    ASSERT_NO_FATAL_FAILURE(openWithLink(0));
    const QString body = CommonDateFormTools::formatStringFromDateLong(on(20, 16)) + QStringLiteral(" ") +
                         CommonDateFormTools::formatStringFromTimeShort(on(20, 16)) +
                         QStringLiteral("\n\nat Ann's\n<b>bring</b> cups");

    flick(120, 0);
    step(300);
    ShareSheet *share = handOver().shareSheet();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->titleLabel()->text(), title);
    EXPECT_EQ(share->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(share->bodyView()->toPlainText(), body);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(menu->flgSecViewActive()) << "the right swipe on the first page shares, nothing else";

    clickButton(share, QStringLiteral("Copy"));
    EXPECT_EQ(QApplication::clipboard()->text(), title + QStringLiteral("\n") + body);
    step(400);
    EXPECT_EQ(handOver().shareSheet(), nullptr);
    EXPECT_TRUE(isOpen()) << "the menu stays";

    flick(120, 0);
    step(300);
    clickButton(handOver().shareSheet(), QStringLiteral("E-mail"));
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl mail = urls->opened.first();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(mail.path().isEmpty());
    const QUrlQuery fields(mail);
    EXPECT_EQ(fields.queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{"subject", title}, {"body", body}}));
    step(400);

    flick(120, 0);
    step(300);
    clickButton(handOver().shareSheet(), QStringLiteral("Close"));
    step(400);
    EXPECT_EQ(urls->opened.size(), 1);
    EXPECT_TRUE(isOpen());
    menu->tapCancel();
    EXPECT_TRUE(stepUntilClosed());
}

} // namespace
