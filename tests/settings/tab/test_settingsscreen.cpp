// The settings tab driven with the mouse: its rows in both languages, the
// one-time notices with their markers and the tab badge, the version line,
// the request prompt, the recommended-settings count, the support mail, the
// two confirmations, the jumps to a numbered setting and what entering the
// background closes.

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "settings/common/settingsubviewcontroller.h"
#include "settings/tab/onegaiprompt.h"
#include "settings/tab/supportmail.h"

#include "core/calendar/calfilterutil.h"
#include "core/foundation/localizer.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/memorykeyvaluestore.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/tab/settingstabfixture.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/overlays/noticestrip.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Accessory = SettingsCell::AccessoryType;

// Adds two helpers to the shared settings-tab fixture. Both call settle(), so a pending push or
// pop has finished before the stack is read or changed again.
class SettingsScreen : public SettingsTabTest
{
protected:
    // Back from whatever a tap pushed.
    void back()
    {
        // Pops with animation. The settle() that follows lets the pop complete, so the next tap or
        // assertion sees the settings screen on top again.
        stack->pop(true);
        settle();
    }

    // The stack depth read after settling. In these tests 1 means only the settings screen is on
    // the stack, and 2 means a tap or jump pushed one page over it.
    int pushedDepth()
    {
        settle();
        return stack->depth();
    }
};

// The layout is checked once per language. Both languages have nine rows in section 0 and six in
// section 1, but only the rows listed in the table below are compared.
TEST_F(SettingsScreen, NineAndSixRowsWithTheirTextsImagesAndArrows)
{
    for (const char *language : {"en", "ja"}) {
        setLanguage(QString::fromLatin1(language));
        SettingsViewController *screen = openSettings();
        SectionedList *list = screen->tableView();
        ASSERT_EQ(list->numberOfSections(), 2);
        EXPECT_EQ(list->numberOfRows(0), 9);
        EXPECT_EQ(list->numberOfRows(1), 6);
        // Only row 0/0 differs by language. In Japanese it carries an image and an arrow. In
        // English it is bare text with no image and no accessory.
        const bool ja = QString::fromLatin1(language) == QLatin1String("ja");
        // A nullptr image means the cell must hold a null QImage. Because rows are listed by index
        // path, a shift in row order shows up as a text mismatch.
        const struct
        {
            IndexPath path;
            QString text;
            const char *image;
            Accessory accessory;
        } rows[] = {
            {{0, 0}, ja ? L("HELP") : QStringLiteral("Settings"), ja ? "st_help.png" : nullptr,
             ja ? Accessory::DisclosureIndicator : Accessory::None},
            {{0, 1}, L("OSUSUME"), "st_help.png", Accessory::DisclosureIndicator},
            {{0, 2}, L("SG_BASIC"), "st_cal.png", Accessory::DisclosureIndicator},
            {{0, 6}, L("SG_NOTIF"), "st_vnt1.png", Accessory::DisclosureIndicator},
            {{0, 7}, L("SEND SUPPORT MAIL"), "st_mail.png", Accessory::DisclosureIndicator},
            {{0, 8}, L("SETTINGS_PULLTO_SETTING"), "st_pulref.png", Accessory::DisclosureIndicator},
            {{1, 0}, L("TWITTER_SENDEN"), "st_twitter.png", Accessory::DisclosureIndicator},
            {{1, 3}, QStringLiteral("Licence"), "st_licence.png", Accessory::DisclosureIndicator},
            {{1, 4}, L("ALL_CHECK_DEL"), "st_alldel.png", Accessory::None},
            {{1, 5}, L("FORCEALIVESET"), "st_alldel.png", Accessory::None},
        };
        for (const auto &row : rows) {
            const SettingsCell *cell = scrolledCell(list, row.path);
            ASSERT_NE(cell, nullptr) << language << " " << row.path.section << "/" << row.path.row;
            EXPECT_EQ(cell->textLabel()->text(), row.text) << language;
            // Compares the cell's image with what the shared ImageStore returns for that name, or
            // with an empty QImage when the row names none.
            EXPECT_EQ(cell->image(), row.image ? ImageStore::sharedInstance().imageNamed(row.image) : QImage())
                << row.text.toStdString();
            // If a name were missing from the store, both sides of the comparison above would be
            // null and still equal. This line is the only one that catches that case.
            EXPECT_FALSE(cell->image().isNull() && row.image) << "every named image exists: " << row.image;
            EXPECT_EQ(cell->accessoryType(), row.accessory) << row.text.toStdString();
        }
    }
}

// The English row 0/0 has no selection style. Tapping it must push nothing, raise no banner, leave
// the cell unhighlighted and never ask the host to make the help page.
TEST_F(SettingsScreen, InEnglishThePlainSettingsRowDoesNothing)
{
    SettingsViewController *screen = openSettings();
    SettingsCell *plain = cellAt(screen->tableView(), {0, 0});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->selectionStyle(), SettingsCell::SelectionStyle::None);
    // Drains any banner left over from opening the screen, so the check after the tap sees only
    // what the tap produced.
    takeBanner();
    tapSettingsRow(0, 0);
    EXPECT_EQ(pushedDepth(), 1);
    // Across this file, takeBanner yields "(none)" when no banner was raised since the last take.
    EXPECT_EQ(takeBanner(), QStringLiteral("(none)"));
    EXPECT_FALSE(cellAt(screen->tableView(), {0, 0})->isHighlighted());
    EXPECT_FALSE(host.calls.contains("make:help"));
}

// Removing the stored notice keys and dropping the manager sets up a fresh install. The next open
// builds the manager again from the cleaned store.
TEST_F(SettingsScreen, FreshInstallNoticesMarkTheirRowsOnceAndTheBadgeFollowsAtTheNextAppearance)
{
    const struct
    {
        const char *language;
        QList<int> marked;
    } cases[] = {{"en", {2, 3, 4, 5, 6}}, {"ja", {0, 2, 3, 4, 5, 6}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        restart();
        setLanguage(QString::fromLatin1(c.language));
        for (const char *key : {"UP_SETTINGS_G_BASIC_TAG", "UP_SETTINGS_G_SCHEDULE_TAG", "UP_SETTINGS_G_OPE_TAG",
                                "UP_SETTINGS_G_DISPLAY_TAG", "UP_SETTINGS_G_NOTIF_TAG", "UP_1_0_20_A_0413"})
            store()->removeObjectForKey(QString::fromLatin1(key));
        // Without dropping it, sharedManager would keep handing out the manager built earlier, and
        // the removed keys would never be read again.
        SettingViewAlertManager::dropManager();
        openSettings();
        EXPECT_EQ(markedRows(), c.marked);
        EXPECT_EQ(host.badge, "new");

        // Each marked row: its notice once, on the page it opens (the help's
        // stand-in takes none: the banner), the marker gone at once.
        const QStringList messages{L("UP_1_0_20_A_MESSAGE"), {}, L("UP_SETTINGS_G_BASIC_TAG"),
                                   L("UP_SETTINGS_G_SCHEDULE_TAG"), L("UP_SETTINGS_G_DISPLAY_TAG"),
                                   L("UP_SETTINGS_G_OPE_TAG"), L("UP_SETTINGS_G_NOTIF_TAG")};
        takeBanner();
        // Each marked row takes two visits. The first shows its notice, and back() then clears its
        // marker. The second visit must show nothing at all.
        for (const int row : c.marked) {
            tapSettingsRow(0, row);
            // Read before the branch, but not checked for row 0.
            const NoticeStrip *notice = NoticeStrip::of(top());
            if (row == 0) {
                EXPECT_EQ(takeBanner(), messages[row]);
            } else {
                ASSERT_NE(notice, nullptr) << "row " << row;
                EXPECT_EQ(notice->message(), messages[row]) << "row " << row;
                EXPECT_EQ(notice->title(), L("info"));
                EXPECT_EQ(takeBanner(), QStringLiteral("(none)")) << "no banner over the page's bar";
            }
            EXPECT_EQ(host.badge, "new") << "the badge stays until the screen appears again";
            back();
            EXPECT_FALSE(markedRows().contains(row)) << row;
            tapSettingsRow(0, row);
            EXPECT_EQ(NoticeStrip::of(top()), nullptr) << "once only: row " << row;
            EXPECT_EQ(takeBanner(), QStringLiteral("(none)")) << "once only: row " << row;
            back();
        }
        // Once every marked row has been visited, none stay marked and the badge is empty. The
        // badge updates here because back() makes the settings screen appear again.
        EXPECT_TRUE(markedRows().isEmpty());
        EXPECT_EQ(host.badge, "");

        // restart() rebuilds the app over the same store. If the rows stay unmarked afterwards,
        // the read state came from the store and was not held in memory.
        restart();
        openSettings();
        EXPECT_TRUE(markedRows().isEmpty()) << "read for good";
        EXPECT_EQ(host.badge, "");
        tapSettingsRow(0, 2);
        EXPECT_EQ(takeBanner(), QStringLiteral("(none)"));
        back();
    }
}

// Only three group keys are reset here, matching the three rows walked below: 2, 4 and 5.
TEST_F(SettingsScreen, AGroupsNoticeTakesRoomOnItsPageAndTheBackButtonTakesAClickWhileItShows)
{
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        for (const char *key : {"UP_SETTINGS_G_BASIC_TAG", "UP_SETTINGS_G_DISPLAY_TAG", "UP_SETTINGS_G_OPE_TAG"})
            store()->removeObjectForKey(QString::fromLatin1(key));
        SettingViewAlertManager::dropManager();
        openSettings();
        takeBanner();
        for (const int row : {2, 4, 5}) {
            SCOPED_TRACE(row);
            tapSettingsRow(0, row);
            // A group page is a SettingSubViewController, and its notice strip is looked up as
            // belonging to that page.
            auto *group = qobject_cast<SettingSubViewController *>(top());
            ASSERT_NE(group, nullptr);
            // QPointer turns null when the strip is deleted. The last check uses this to show that
            // the strip went with its page.
            QPointer<NoticeStrip> notice = NoticeStrip::of(group);
            ASSERT_FALSE(notice.isNull());
            ASSERT_TRUE(notice->isVisible());
            // It covers neither the bar (its back button and title) nor a row.
            NavigationBar *bar = stack->navigationBar();
            // Both rectangles are mapped into the stack's coordinates, so widgets from the bar and
            // from the page can be compared directly.
            const QRect noticeRect(notice->mapTo(stack.get(), QPoint(0, 0)), notice->size());
            for (const QWidget *control : {static_cast<const QWidget *>(bar->backButton()),
                                           static_cast<const QWidget *>(bar->titleLabel()),
                                           static_cast<const QWidget *>(group->tableView())}) {
                const QRect controlRect(control->mapTo(stack.get(), QPoint(0, 0)), control->size());
                EXPECT_FALSE(noticeRect.intersects(controlRect)) << control->metaObject()->className();
            }
            EXPECT_EQ(takeBanner(), QStringLiteral("(none)")) << "no banner over the bar";
            // The strip starts exactly at the bar height, directly under the bar, and is taller
            // than 30 pixels.
            EXPECT_EQ(noticeRect.top(), NavigationBar::kHeight);
            EXPECT_GT(notice->height(), 30);
            // The back button, clicked while the notice shows.
            QPushButton *back = bar->backButton();
            ASSERT_TRUE(back->isVisible());
            // A mouse tap at the button's centre rather than a call to pop, so this also shows
            // that the strip does not swallow the click.
            mouse.tap(back, back->rect().center());
            settle();
            EXPECT_EQ(stack->topScreen(), stack->rootScreen()) << "back on the settings";
            EXPECT_TRUE(notice.isNull()) << "the notice went with its page";
        }
    }
}

// Rows 1, 7, 8, 9 and the out-of-range -1 have no notice. Both queries answer no for them, so
// nothing is taken or completed.
TEST_F(SettingsScreen, RowsWithoutANoticeAnswerNoAndChangeNothing)
{
    SettingViewAlertManager &notices = SettingViewAlertManager::sharedManager();
    for (const int row : {1, 7, 8, 9, -1}) {
        EXPECT_FALSE(notices.hasMessageAtRow(row));
        EXPECT_EQ(notices.getMessageAndCompleteAtRow(row), std::nullopt);
    }
    // Five in English, one per group. The Japanese fresh-install case marks one more row, row 0.
    EXPECT_EQ(notices.arMesageArray().size(), 5) << "the five groups' notices in English";
    // A notice whose key is set before the list is built never shows.
    store()->setInteger(1, "UP_SETTINGS_G_OPE_TAG");
    SettingViewAlertManager::dropManager();
    EXPECT_FALSE(SettingViewAlertManager::sharedManager().hasMessageAtRow(5));
    EXPECT_TRUE(SettingViewAlertManager::sharedManager().hasMessageAtRow(4));
}

// The suffix is " [A]" while the normal defaults are used and " [B]" once the store runs from its
// backup copy.
TEST_F(SettingsScreen, TheVersionLineTellsWhetherTheSettingsComeFromTheBackupCopy)
{
    EXPECT_EQ(SettingsViewController::versionText(),
              QStringLiteral("【DERUR】PLOVIK　" PLOVIK_VERSION_STRING "_" PLOVIK_BUILD_NUMBER " [A]"));
    SettingsViewController *screen = openSettings();
    // Only section 1 has a footer widget, and it holds a single label with the version line.
    // Section 0 keeps a bare 40-pixel gap, while section 1's footer is 100 high.
    QWidget *footer = screen->tableView()->footerWidget(1);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->findChild<QLabel *>()->text(), SettingsViewController::versionText());
    EXPECT_EQ(screen->footerHeight(0), 40);
    EXPECT_EQ(screen->footerHeight(1), 100);
    EXPECT_EQ(screen->tableView()->footerWidget(0), nullptr);

    // The user defaults are lost; the backup copy survives.
    stack.reset();
    storage->setStandardDefaults(std::make_shared<MemoryKeyValueStore>());
    relaunch();
    ASSERT_TRUE(store()->isBackupMode());
    EXPECT_TRUE(SettingsViewController::versionText().endsWith(" [B]"));
}

// Japanese shows the prompt from a count of 51 upward but not at 50. English never shows it, even
// at 999.
TEST_F(SettingsScreen, TheRequestPromptComesInJapaneseFrom51AtEveryAppearanceUntilAnswered)
{
    const struct
    {
        const char *language;
        qint64 count;
        bool shown;
    } cases[] = {{"ja", 50, false}, {"ja", 51, true}, {"ja", 999, true}, {"en", 999, false}};
    for (const auto &c : cases) {
        setLanguage(QString::fromLatin1(c.language));
        store()->setInteger(c.count, SettingsKeys::keyOnegaiStrCnt);
        // The alert log is cleared for each case, so the count reflects only this opening.
        alerts->shown.clear();
        openSettings();
        EXPECT_EQ(alerts->count(), c.shown ? 1 : 0) << c.language << " " << c.count;
    }

    // Unanswered, it comes back at the next appearance (not while it is up).
    setLanguage("ja");
    store()->setInteger(51, SettingsKeys::keyOnegaiStrCnt);
    alerts->shown.clear();
    openSettings();
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().title, "「作者からのお願い」を\n表示してもよろしいですか？");
    EXPECT_EQ(alerts->titles(), (QStringList{"😊表示する", "📆あとで見る", "😰見たくない", "今は閉じる"}));
    // Tapping another row while the prompt is up must not add a second prompt on top of it.
    tapSettingsRow(1, SettingsViewController::Tweet);
    EXPECT_EQ(alerts->count(), 1) << "no second prompt over the first";
    alerts->shown.clear();
    // Going to the pull-to page and back makes the settings screen appear again, and that
    // appearance raises the unanswered prompt once more.
    tapSettingsRow(0, SettingsViewController::PullTo);
    back();
    EXPECT_EQ(alerts->count(), 1) << "again at the next appearance";

    // Each answer that does not show the page writes its own constant into the counter. From then
    // on, later appearances raise no prompt.
    const struct
    {
        const char *button;
        qint64 stored;
    } answers[] = {{"📆あとで見る", OnegaiPrompt::kLater}, {"😰見たくない", OnegaiPrompt::kNever},
                   {"今は閉じる", OnegaiPrompt::kCloseNow}};
    for (const auto &a : answers) {
        store()->setInteger(51, SettingsKeys::keyOnegaiStrCnt);
        alerts->shown.clear();
        openSettings();
        ASSERT_TRUE(alerts->choose(QString::fromUtf8(a.button)));
        EXPECT_EQ(store()->integerForKey(SettingsKeys::keyOnegaiStrCnt), a.stored) << a.button;
        tapSettingsRow(0, SettingsViewController::PullTo);
        back();
        EXPECT_EQ(alerts->count(), 0) << "answered: " << a.button;
    }

    store()->setInteger(51, SettingsKeys::keyOnegaiStrCnt);
    openSettings();
    // The first button presents the request page over the stack. settle() waits for the
    // presentation to finish before presentedScreen is read.
    ASSERT_TRUE(alerts->choose("😊表示する"));
    settle();
    ASSERT_NE(stack->presentedScreen(), nullptr);
    EXPECT_EQ(stack->presentedScreen()->windowTitle(), "onegai");
}

// After closing, the counter is set back to 60 so the prompt would be due again. Even so, the
// more-apps screen presented over settings must keep it away.
TEST_F(SettingsScreen, NoRequestPromptWhileAnotherScreenIsPresented)
{
    setLanguage("ja");
    store()->setInteger(60, SettingsKeys::keyOnegaiStrCnt);
    openSettings();
    ASSERT_TRUE(alerts->choose("今は閉じる"));
    store()->setInteger(60, SettingsKeys::keyOnegaiStrCnt);
    // The more-apps list comes over the screen; the screen appears once more.
    host.onPresentMoreApps = [this] { stack->presentFullScreen(host.placeholder("more apps"), false); };
    tapSettingsRow(1, SettingsViewController::EtcApp);
    EXPECT_EQ(host.count("presentMoreApps"), 1);
    EXPECT_EQ(alerts->count(), 0);
}

// Over six openings in Japanese, the note appears at the first and the fourth, and the counter
// ends at 5. In English nothing is counted.
TEST_F(SettingsScreen, TheRecommendedSettingsToastComesAtTheFirstAndFourthOpeningAndCountingStopsAtFive)
{
    setLanguage("ja");
    openSettings();
    QList<int> toastedAt;
    for (int opening = 1; opening <= 6; ++opening) {
        toasts.clear();
        tapSettingsRow(0, SettingsViewController::Osusume);
        // The recommended page is a blog page titled with the row's own text.
        EXPECT_EQ(top()->windowTitle(), "blog:" + L("OSUSUME"));
        if (toasts.contains(QStringLiteral("Web上のブログに掲載したオススメ設定です。除去するようにしていますが、"
                                           "誤って広告が表示がされる場合があります。ご容赦ください。")))
            toastedAt << opening;
        back();
    }
    EXPECT_EQ(toastedAt, (QList<int>{1, 4}));
    // Six openings leave the counter at 5, not 6, so counting stops once it reaches five.
    EXPECT_EQ(store()->integerForKey("OSUSUME_INFO_CNT"), 5);

    setLanguage("en");
    store()->removeObjectForKey("OSUSUME_INFO_CNT");
    openSettings();
    toasts.clear();
    tapSettingsRow(0, SettingsViewController::Osusume);
    EXPECT_TRUE(toasts.isEmpty());
    // English writes no counter at all. The key is absent from the user defaults, not merely zero.
    EXPECT_FALSE(store()->userDefault()->contains("OSUSUME_INFO_CNT"));
}

// No fixture is needed here. Two calls must give two different ids, each in uppercase 8-4-4-4-12
// hexadecimal form.
TEST(SupportMail, UuidTextsAreCanonicalAndFresh)
{
    const QRegularExpression canonical("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const QString a = SupportMail::getUUID();
    const QString b = SupportMail::getUUID();
    EXPECT_TRUE(canonical.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(canonical.match(b).hasMatch()) << b.toStdString();
    EXPECT_NE(a, b);
}

TEST_F(SettingsScreen, TheSupportMailNamesTheDeviceAndANewIdAndGoesOnlyToAMailProgram)
{
    // A recipient is stored under the support-mail endpoint key. The end of this test shows that
    // without it no mail opens.
    store()->setString("support@example.org", InfoEndpoints::settingKey(InfoEndpoints::Text::SupportMail));
    openSettings();
    // The subject carries model, platform, system version, build number and a 36-character
    // follow-up id, in that order. Each group is checked against thisDevice().
    const QRegularExpression subject(QStringLiteral(
        "^PLOVIK DERUR　問い合わせメール \\(\\[(.*)\\((.*)\\)\\],(.*),(.*),Follow-Up:([0-9A-F-]{36})\\)$"));
    QStringList ids;
    for (int mail = 0; mail < 2; ++mail) {
        toasts.clear();
        tapSettingsRow(0, SettingsViewController::Mail);
        // Each tap raises exactly one toast, the note, alongside the mailto URL it opens.
        EXPECT_EQ(toasts.size(), 1) << "the note on mail filters";
        ASSERT_EQ(urls->opened.size(), mail + 1);
        const QUrl sent = urls->opened.last();
        EXPECT_EQ(sent.scheme(), "mailto");
        EXPECT_EQ(sent.path(), "support@example.org");
        const QUrlQuery query(sent);
        const QString text = query.queryItemValue("subject", QUrl::FullyDecoded);
        const QRegularExpressionMatch match = subject.match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        const SupportMail::DeviceFacts device = SupportMail::thisDevice();
        EXPECT_EQ(match.captured(1), device.model);
        EXPECT_EQ(match.captured(2), device.platformName);
        EXPECT_EQ(match.captured(3), device.systemVersion);
        EXPECT_EQ(match.captured(4), PLOVIK_BUILD_NUMBER);
        ids << match.captured(5);
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "【お問い合わせ内容を記載ください】\n");
    }
    EXPECT_NE(ids[0], ids[1]) << "a new id for each mail";

    // No mail program: the note alone.
    urls->canOpenAnswer = false;
    toasts.clear();
    tapSettingsRow(0, SettingsViewController::Mail);
    EXPECT_EQ(urls->opened.size(), 2);
    EXPECT_EQ(toasts.size(), 1);
    // No recipient: the note, then the offline toast.
    store()->removeObjectForKey(InfoEndpoints::settingKey(InfoEndpoints::Text::SupportMail));
    urls->canOpenAnswer = true;
    toasts.clear();
    tapSettingsRow(0, SettingsViewController::Mail);
    EXPECT_EQ(urls->opened.size(), 2);
    // The offline toast comes second, at index 1, after the note. If it is missing, value() gives
    // an empty string, so the check fails rather than going out of range.
    EXPECT_EQ(toasts.value(1), L("INFO_OFFLINE"));
}

TEST_F(SettingsScreen, MailValuesWithDelimitersComeBackWhole)
{
    // The model holds query delimiters (&, =, #, +, %, ?). The rest of this test checks that they
    // survive encoding.
    const SupportMail::DeviceFacts facts{"A&B=C#D+E%F?G", "x86_64 (Simulator)", "12 / bookworm", "7"};
    const auto url = SupportMail::url("help+desk@example.org", facts, "0000-ID");
    ASSERT_TRUE(url.has_value());
    // The URL is re-parsed in strict mode from its fully encoded form, so a badly escaped
    // character would make it invalid.
    const QUrl parsed(url->toString(QUrl::FullyEncoded), QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid());
    const QUrlQuery query(parsed);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), SupportMail::subject(facts, "0000-ID"));
    // Exactly two items, the subject and the body. An unescaped & in a value would have split it
    // into more.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(parsed.path(), "help+desk@example.org");
    // An empty recipient yields no URL at all.
    EXPECT_FALSE(SupportMail::url("", facts, "id").has_value());
}

TEST_F(SettingsScreen, DeletingAllTicksAndStarsAsksFirstAndEmptiesTheFiles)
{
    const auto manager = EventManager::sharedManager();
    manager->setCheckWithKey("20240320_10:00:00 :a");
    manager->setStarWithEventkey("20240320_11:00:00 :b");
    // One tick and one star are saved before the screen opens. Each restart below reads them back,
    // so the counts reflect what was saved, not what is in memory.
    ASSERT_EQ(manager->saveCheck(), EventManager::Outcome::Done);
    openSettings();

    // The delete row first raises a confirmation with the delete button and cancel. Nothing is
    // emptied until the delete button is chosen.
    tapSettingsRow(1, SettingsViewController::AllCheckDel);
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().title, L("SETTINGS2_ALLDEL_MES1"));
    EXPECT_EQ(alerts->titles(), (QStringList{L("SETTINGS2_ALLDEL_MES2"), "cancel"}));
    ASSERT_TRUE(alerts->choose("cancel"));
    restart();
    EXPECT_EQ(EventManager::sharedManager()->dicChecks().size(), 1) << "cancel keeps them";
    EXPECT_EQ(EventManager::sharedManager()->dicStars().size(), 1);

    openSettings();
    tapSettingsRow(1, SettingsViewController::AllCheckDel);
    ASSERT_TRUE(alerts->choose(L("SETTINGS2_ALLDEL_MES2")));
    restart();
    EXPECT_TRUE(EventManager::sharedManager()->dicChecks().isEmpty()) << "read back from the files";
    EXPECT_TRUE(EventManager::sharedManager()->dicStars().isEmpty());
}

// Confirming sets the alive flag to 1 and swaps in a new store in both languages. After that,
// English rebuilds the tabs, while Japanese shows a quit alert and quits only on OK.
TEST_F(SettingsScreen, ReInitialisingRebuildsTheTabsInEnglishAndAsksToQuitInJapanese)
{
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        setLanguage(QString::fromLatin1(language));
        host.calls.clear();
        alerts->shown.clear();
        openSettings();
        // A rebuild of the tabs takes the screen away.
        host.onResetTabbar = [this] { stack->setRootScreen(new QLabel("new tabs")); };
        store()->setInteger(0, "USERDEF_ALIVE");
        // Kept so the test can show the store object was replaced, not merely changed.
        const std::shared_ptr<UserDefManager> before = store();

        tapSettingsRow(1, SettingsViewController::ForceAliveSet);
        ASSERT_EQ(alerts->count(), 1);
        EXPECT_EQ(alerts->last().title, L("SETTINGS2_FORCEALIVESET_MES1"));
        ASSERT_TRUE(alerts->choose(L("SETTINGS2_FORCEALIVESET_MES2")));
        EXPECT_EQ(store()->userDefault()->integerForKey("USERDEF_ALIVE"), 1);
        EXPECT_NE(store(), before) << "a fresh settings store";
        if (QString::fromLatin1(language) == QLatin1String("en")) {
            EXPECT_TRUE(host.calls.contains("setFlgResetTabBar:1"));
            EXPECT_TRUE(host.calls.contains("resetTabbar"));
            EXPECT_FALSE(settings) << "replaced by the rebuild";
        } else {
            EXPECT_FALSE(host.calls.contains("resetTabbar"));
            ASSERT_EQ(alerts->count(), 1);
            EXPECT_EQ(alerts->last().kind, AlertRequest::Kind::Alert);
            EXPECT_EQ(alerts->last().title, "設定を初期化します");
            EXPECT_EQ(alerts->last().message, "アプリを終了しますので、再度アプリを開いてください");
            EXPECT_FALSE(host.calls.contains("quit"));
            ASSERT_TRUE(alerts->choose("OK"));
            EXPECT_TRUE(host.calls.contains("quit"));
        }
        // The hook is cleared so the next language's run starts without it.
        host.onResetTabbar = nullptr;
    }
}

// Only 22, 12 and 23 open a page. Other numbers, negative ones and the lowest qint64 open nothing.
// In every case the bar is shown again, and only 22 asks for the tabs to be rebuilt.
TEST_F(SettingsScreen, JumpsActOnlyForTheNumbersOfSettings)
{
    const struct
    {
        qint64 key;
        QString title; // empty: nothing opens
        bool resetsTabs;
    } cases[] = {
        {22, L("SETTINGS_ACTION_HIDE"), true}, {12, L("SETTINGS_CELL_LONG"), false},
        {23, L("SELECT CALENDAR"), false},     {7, {}, false},
        {33, {}, false},                       {39, {}, false},
        {47, {}, false},                       {100, {}, false},
        {-1, {}, false},                       {std::numeric_limits<qint64>::min(), {}, false},
    };
    for (const auto &c : cases) {
        SettingsViewController *screen = openSettings();
        // The bar is hidden first, so its return after openMenuAt can be seen.
        stack->setBarHidden(true);
        host.calls.clear();
        screen->openMenuAt(c.key);
        EXPECT_FALSE(stack->isBarHidden()) << c.key;
        EXPECT_EQ(pushedDepth(), c.title.isEmpty() ? 1 : 2) << c.key;
        if (!c.title.isEmpty()) {
            EXPECT_EQ(top()->windowTitle(), c.title) << c.key;
        }
        EXPECT_EQ(host.calls.contains("setFlgResetTabBar:1"), c.resetsTabs) << c.key;
    }
}

TEST_F(SettingsScreen, TheCalendarPagesEndTheFilterAndOpenTheirScreens)
{
    // A filter is set first, so the test can show that jump 23 clears it and asks the host to
    // reset its badge.
    CalFilterUtil::setFilterWithCalId("home");
    ASSERT_FALSE(CalFilterUtil::filterdCalId().isEmpty());
    SettingsViewController *screen = openSettings();
    screen->openMenuAt(23);
    EXPECT_TRUE(qobject_cast<choicecalendarView *>(top()));
    EXPECT_TRUE(CalFilterUtil::filterdCalId().isEmpty()) << "the filter ended first";
    EXPECT_TRUE(host.calls.contains("resetSiboriBadge"));

    const struct
    {
        qint64 key;
        QString settingKey;
    } pickers[] = {{34, SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR},
                   {35, SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR}};
    // Jumps 34 and 35 both open the second picker, each bound to its own setting key.
    for (const auto &p : pickers) {
        screen = openSettings();
        screen->openMenuAt(p.key);
        auto *picker = qobject_cast<choicecalendarView2 *>(top());
        ASSERT_NE(picker, nullptr) << p.key;
        EXPECT_EQ(picker->userdefKey(), p.settingKey);
    }
}

TEST_F(SettingsScreen, EnteringTheBackgroundPopsTheColourScreenThenTheChoiceListThenThePicker)
{
    // Each kind gets one turn, in this order: colour, then list, then picker. A screen is popped
    // only if it is on top when its turn comes. Worked case: in {Picker, Colour, List}, the colour
    // screen is not on top at its turn, the list is popped, and then the picker is under the
    // colour screen, so depth 3 remains.
    enum Kind { Colour, List, Picker };
    const struct
    {
        QList<Kind> pushed; // bottom to top
        int depthLeft;
    } cases[] = {
        {{Picker, List, Colour}, 1},
        {{List, Colour}, 1},
        {{Picker}, 1},
        {{Colour, Picker}, 2}, // the colour screen was not on top when its turn came
        {{Picker, Colour, List}, 3},
    };
    for (const auto &c : cases) {
        openSettings();
        for (const Kind kind : c.pushed) {
            QWidget *screen = nullptr;
            if (kind == Colour) {
                auto *colour = new SettingCalColorViewController;
                colour->setCal(EventManager::sharedManager()->calendarAtCalendarIdentifier("home"));
                screen = colour;
            } else if (kind == List) {
                screen = new choicecalendarView(host);
            } else {
                screen = new choicecalendarView2;
            }
            push(screen);
        }
        // The background notice is posted directly, and pushedDepth settles the stack before
        // counting.
        NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ENTER_BACK_GROUND);
        EXPECT_EQ(pushedDepth(), c.depthLeft) << c.pushed.size();
    }
}

TEST_F(SettingsScreen, AppearingRestartsTheTimerAndLeavingHasTheMiniCalendarRecount)
{
    openSettings();
    // Each appearance of the settings screen calls resetTimer once. The first call comes from
    // opening it, the second from coming back from the pull-to page.
    EXPECT_EQ(host.count("resetTimer"), 1);
    tapSettingsRow(0, SettingsViewController::PullTo);
    settle();
    EXPECT_EQ(host.count("setMiniCalNeedReload"), 1);
    EXPECT_TRUE(host.calls.contains("setFlgResetTabBar:1")) << "the pull-gesture chooser rebuilds the tabs";
    back();
    EXPECT_EQ(host.count("resetTimer"), 2);
}

} // namespace
