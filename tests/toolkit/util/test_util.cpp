// Device names, text blocks and activity types, mostly as tables of cases;
// the message as the banner or a page's notice, with and without the hiding
// setting, and stopping a view's animations.

#include "toolkit/animation/keyframeanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/overlays/noticestrip.h"
#include "toolkit/overlays/rnnotificationview.h"
#include "toolkit/util/devicenames.h"
#include "toolkit/util/safearea.h"
#include "toolkit/util/textblock.h"
#include "toolkit/style/skinfont.h"
#include "toolkit/util/useractivity.h"
#include "toolkit/util/util.h"

#include "core/foundation/mainthread.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/testenvironment.h"
#include "tests/toolkit/overlays/overlayfixture.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(SafeArea, ADesktopWindowKeepsNoEdgeFree)
{
    // The editor screens place their bars with these: nothing is reserved.
    const QMargins insets = SafeArea::getNowSafearea();
    EXPECT_EQ(insets.top(), 0);
    EXPECT_EQ(insets.left(), 0);
    EXPECT_EQ(insets.bottom(), 0);
    EXPECT_EQ(insets.right(), 0);
}

TEST(DeviceNames, ReadableNamesFollowTheTable)
{
    // The lookup is exact and case-sensitive: an unknown model number or a lower-cased family
    // prefix falls through just like a foreign identifier.
    const std::pair<const char *, const char *> cases[] = {
        {"iPhone1,1", "iPhone 1G"},          {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},         {"iPhone3,1", "iPhone 4 (GSM)"},
        {"iPhone3,3", "iPhone 4 (CDMA)"},    {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5 (GSM)"},     {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
        {"iPhone5,3", "iPhone 5c (GSM)"},    {"iPhone5,4", "iPhone 5c (GSM+CDMA)"},
        {"iPhone6,1", "iPhone 5s (GSM)"},    {"iPhone6,2", "iPhone 5s (GSM+CDMA)"},
        {"iPod1,1", "iPod Touch 1G"},        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},        {"iPod4,1", "iPod Touch 4G"},
        {"iPod5,1", "iPod Touch 5G"},        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},        {"iPad2,2", "iPad 2 (GSM)"},
        {"iPad2,3", "iPad 2 (CDMA)"},        {"iPad2,4", "iPad 2 (WiFi)"},
        {"iPad2,5", "iPad Mini (WiFi)"},     {"iPad2,6", "iPad Mini (GSM)"},
        {"iPad2,7", "iPad Mini (GSM+CDMA)"}, {"iPad3,1", "iPad 3 (WiFi)"},
        {"iPad3,2", "iPad 3 (GSM+CDMA)"},    {"iPad3,3", "iPad 3 (GSM)"},
        {"iPad3,4", "iPad 4 (WiFi)"},        {"iPad3,5", "iPad 4 (GSM)"},
        {"iPad3,6", "iPad 4 (GSM+CDMA)"},    {"iPad4,1", "iPad Air (WiFi)"},
        {"iPad4,2", "iPad Air (GSM)"},       {"iPad4,4", "iPad Mini Retina (WiFi)"},
        {"iPad4,5", "iPad Mini Retina (GSM)"}, {"i386", "Simulator"},
        {"x86_64", "Simulator"},
        // Not in the table: unchanged.
        {"iPhone7,2", "iPhone7,2"},          {"aarch64", "aarch64"},
        {"", ""},                            {"iphone1,1", "iphone1,1"},
    };
    for (const auto &[identifier, name] : cases)
        EXPECT_EQ(DeviceNames::platformStringFor(identifier), QString(name)) << identifier;
}

TEST(DeviceNames, ShadowsReadOneDigitAfterTheFamilyName)
{
    // For the phone family, digits 5 and 6 give true and 4 gives false; for the tablet family, 4
    // and 5 give true while 2 and 3 give false. A two-digit model such as 10 is read as 1 and so
    // gives false. The third family, simulators, prefixes with no digit, a prefix not at the
    // start, and the empty identifier all give false.
    const std::pair<const char *, bool> cases[] = {
        {"iPhone5,1", true},  {"iPhone4,1", false}, {"iPad4,1", true},  {"iPad2,5", false},
        {"iPhone10,3", false}, {"x86_64", false},   {"iPhone6,2", true}, {"iPad5,1", true},
        {"iPad3,6", false},   {"iPod5,1", false},   {"iPhone", false},  {"iPhoneX", false},
        {"MyiPhone9", false}, {"", false},
    };
    for (const auto &[identifier, shadow] : cases)
        EXPECT_EQ(DeviceNames::isShadowAvailableFor(identifier), shadow) << identifier;
}

// The machine identifier differs between hosts, so the test only checks that it is non-empty and
// that both parameterless helpers agree with their ...For forms when given that same name.
TEST(DeviceNames, TheMachineIdentifierComesFromTheKernel)
{
    const QString name = DeviceNames::platformName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(DeviceNames::isShadowAvailable(), DeviceNames::isShadowAvailableFor(name));
    EXPECT_EQ(DeviceNames::platformString(), DeviceNames::platformStringFor(name));
}

TEST(TextBlock, MeasuresTextInLinesWithinTheLimit)
{
    const QFont font = SkinFont{"HiraKakuProN-W6", 14}.font();
    // The size of text laid out in lines within a size: the widest line and
    // the height of the lines that fit.
    const auto sizewithFont = [](const QFont &font, const QString &text, const QSizeF &size) {
        return TextBlock(text, font, size.width()).size(size.height());
    };
    // Heights below are checked as whole multiples of this line height.
    const qreal line = QFontMetricsF(font).height();

    // A short word fits on one line: its width is its own advance, within 1 for rounding, and its
    // height is exactly one line.
    const QSizeF shortText = sizewithFont(font, "Saved", QSizeF(260, 450));
    EXPECT_NEAR(shortText.width(), QFontMetricsF(font).horizontalAdvance("Saved"), 1.0);
    EXPECT_DOUBLE_EQ(shortText.height(), line);

    // Thirty copies far exceed one line of 260, so the text wraps. Full lines keep the width above
    // 200 but within 260, and the height goes past five lines while staying within 450.
    const QString longText = QString("日付がかわりました。").repeated(30);
    const QSizeF wrapped = sizewithFont(font, longText, QSizeF(260, 450));
    EXPECT_LE(wrapped.width(), 260);
    EXPECT_GT(wrapped.width(), 200);
    EXPECT_LE(wrapped.height(), 450);
    EXPECT_GT(wrapped.height(), 5 * line);

    // A limit of 2.5 lines yields 2 * line, because only whole lines that fit are counted and the
    // half line is dropped.
    const QSizeF limited = sizewithFont(font, longText, QSizeF(260, 2.5 * line));
    EXPECT_DOUBLE_EQ(limited.height(), 2 * line) << "only the lines that fit the height";

    // The newline forces a second line even though both words would fit on one; empty text
    // measures 0 by 0 rather than one empty line.
    EXPECT_DOUBLE_EQ(sizewithFont(font, "one\ntwo", QSizeF(260, 450)).height(), 2 * line);
    EXPECT_EQ(sizewithFont(font, "", QSizeF(260, 450)), QSizeF(0, 0));
}

// Lines break at blanks; a word breaks only when it alone is wider than the
// line; text without blanks (Japanese) breaks between characters.
TEST(TextBlock, WrapsLatinAtWordsAndJapaneseBetweenCharacters)
{
    const QFont font = SkinFont{"HiraKakuProN-W6", 14}.font();
    const QFontMetricsF metrics(font);
    const QString tip = QStringLiteral("Tip: starred events can be hidden from the list in the display settings.");
    // Widths 90, 97 and so on up to 300 probe many break positions. At each width the tip must
    // give several lines, join back with single spaces into the original, and keep every line
    // within the width plus 0.5 for float rounding.
    for (qreal width = 90; width <= 300; width += 7) {
        SCOPED_TRACE(width);
        const QStringList lines = TextBlock(tip, font, width).lines();
        EXPECT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join(u' '), tip) << "every break at a blank";
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << line.toStdString();
    }

    const QString word = QStringLiteral("Unbreakablesupercalifragilistic");
    // At width 80 the word is wider than a line, so it starts after "A" and is then split. Joining
    // the pieces with nothing restores it, so no hyphen or blank is inserted.
    const QStringList broken = TextBlock(QStringLiteral("A ") + word, font, 80).lines();
    ASSERT_GT(broken.size(), 2);
    EXPECT_EQ(broken.first(), QStringLiteral("A")) << "the long word starts a line of its own";
    EXPECT_EQ(broken.mid(1).join(QString()), word);

    // Joining the lines with nothing restores the text. The first line must come within two
    // character widths of 100, which shows that lines are filled, not cut early.
    const QString japanese = QStringLiteral("日付がかわりました。").repeated(4);
    const QStringList ja = TextBlock(japanese, font, 100).lines();
    ASSERT_GT(ja.size(), 2);
    EXPECT_EQ(ja.join(QString()), japanese);
    EXPECT_GT(metrics.horizontalAdvance(ja.first()), 100 - 2 * metrics.horizontalAdvance(u'日'))
        << "lines fill up to the width";
}

// Fixture on OverlayTest that points the shared notification view at the test window and offers
// checks for both ways a message can be shown.
class UtilWidgetTest : public OverlayTest
{
protected:
    UtilWidgetTest()
    {
        // The first function makes RNNotificationView find its window through window(); the second
        // sets the source back to nullptr so that no later test uses this fixture's window.
        standIns.above.push_back({[this] { RNNotificationView::setWindowSource([this] { return window(); }); },
                                  [] { RNNotificationView::setWindowSource(nullptr); }});
    }
    void TearDown() override
    {
        delete RNNotificationView::sharedInstance();
        OverlayTest::TearDown();
    }
    // The banner counts as shown only while the shared view is parented to the test window.
    bool bannerShown() const { return RNNotificationView::sharedInstance()->parentWidget() == window(); }

    void expectTheBanner(bool shown)
    {
        // The banner appears on the animation clock: 300 ms after alertMsg it must be up. After a
        // tap on it, another 300 ms must take it down.
        Util().alertMsg("The event could not be saved.");
        m_time.advance(300);
        EXPECT_EQ(bannerShown(), shown);
        if (!shown)
            return;
        RNNotificationView *banner = RNNotificationView::sharedInstance();
        EXPECT_EQ(banner->title(), "Info");
        EXPECT_EQ(banner->message(), "The event could not be saved.");
        EXPECT_DOUBLE_EQ(banner->duration(), 10.0);
        EXPECT_TRUE(banner->imageView()->pixmap().isNull());
        tap(banner, QPoint(100, 30));
        m_time.advance(300);
        EXPECT_FALSE(bannerShown()) << "a tap closes it";
    }

    void expectTheNoticeOnAPage(bool shown)
    {
        // A page as the screens lay theirs out: a box layout from the top.
        QWidget page(window());
        page.setGeometry(window()->rect());
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(new QLabel(QStringLiteral("content"), &page), 1);
        page.show();
        Util().alertMsgOnPage(&page, "The event could not be saved.");
        m_time.advance(300);
        // The page path must leave the banner alone. Its notice is held in a QPointer so that its
        // removal after the close button can be seen.
        EXPECT_FALSE(bannerShown()) << "the page takes the message";
        QPointer<NoticeStrip> notice = NoticeStrip::of(&page);
        EXPECT_EQ(!notice.isNull(), shown);
        if (!notice)
            return;
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->title(), "Info");
        EXPECT_EQ(notice->message(), "The event could not be saved.");
        tap(notice->closeButton());
        m_time.advance(300);
        // pumpTurns lets queued work run after the clock moves, so the strip can be gone by the
        // final check.
        testenv::pumpTurns();
        EXPECT_TRUE(notice.isNull()) << "its button closes it";
    }
};

// The message as the banner, or as the notice of the page it is about; with
// info messages hidden, neither.
TEST_F(UtilWidgetTest, AlertShowsTheBannerUnlessHiddenInfoIsSet)
{
    struct Case
    {
        std::optional<int> hiddenInfo;
        bool shown;
    };
    // An unset key or 0 keeps messages visible, and any set non-zero value, 1 or -1, hides them on
    // both paths. value_or(-99) only labels the unset case in the trace.
    for (const Case &c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{-1, false}}) {
        for (const bool onPage : {false, true}) {
            SCOPED_TRACE(std::to_string(c.hiddenInfo.value_or(-99)) + (onPage ? " on a page" : " as the banner"));
            auto defaults = UserDefManager::sharedManager()->userDefault();
            if (c.hiddenInfo)
                defaults->setValue(Util::kHiddenInfoKey, *c.hiddenInfo);
            else
                defaults->remove(Util::kHiddenInfoKey);
            // Deleting the shared view before each case keeps the previous case's banner from
            // counting as shown.
            delete RNNotificationView::sharedInstance();
            if (onPage)
                expectTheNoticeOnAPage(c.shown);
            else
                expectTheBanner(c.shown);
        }
    }
}

TEST_F(UtilWidgetTest, AlertFromAWorkerWaitsForTheBanner)
{
    // The flag is written on the worker and read here, so it is atomic. Its being true shows that
    // alertMsg on a worker returns only after the banner holds the message.
    std::atomic_bool shownOnReturn = false;
    testenv::runOnWorker([&] {
        Util().alertMsg("From a worker");
        shownOnReturn = RNNotificationView::sharedInstance()->message() == "From a worker";
    });
    EXPECT_TRUE(shownOnReturn);
}

TEST_F(UtilWidgetTest, StoppingAnimationsReachesOneLevelDown)
{
    // Each of the three widgets gets a one-second linear scale from 2 to 1 under the key "pop";
    // after 100 ms all three are running.
    auto *child = new QWidget(window());
    auto *grandchild = new QWidget(child);
    for (QWidget *w : {window(), child, grandchild})
        KeyframeAnimation::add(w, ViewLayer::kScale, {2, 1}, 1.0, KeyframeAnimation::linear(), "pop");
    m_time.advance(100);
    // Stopping from the window clears its own and its direct child's animations but leaves the
    // grandchild's.
    ViewLayer::stopAllAnimationsWithView(window());
    EXPECT_TRUE(ViewLayer::of(window())->animationKeys().isEmpty());
    EXPECT_TRUE(ViewLayer::of(child)->animationKeys().isEmpty());
    EXPECT_EQ(ViewLayer::of(grandchild)->animationKeys(), QStringList{"pop"});
    ViewLayer::stopAllAnimationsWithView(nullptr);
}

TEST(UserActivities, TypesAndFactories)
{
    struct Case
    {
        UserActivity activity;
        QString type, titleKey, phraseKey;
    };
    // Each factory must give its type string, its title and phrase keys, a localised title and
    // phrase that differ from those keys, and both eligibility flags set. The type accessors must
    // return the same strings as the table.
    const Case cases[] = {
        {PlovikActivities::activityAddSchedule(), "brenn.Plovik.addSchedule", "ActivityAddSchedule_title",
         "ActivityAddSchedule_suggest"},
        {PlovikActivities::activityShowToday(), "brenn.Plovik.showToday", "ActivityShowToday_title",
         "ActivityShowToday_suggest"},
        {PlovikActivities::activitySpeechToday(), "speechToday", "ActivitySpeechToday_title",
         "ActivitySpeechToday_suggest"},
    };
    EXPECT_EQ(PlovikActivities::typeAddSchedule(), cases[0].type);
    EXPECT_EQ(PlovikActivities::typeShowToday(), cases[1].type);
    EXPECT_EQ(PlovikActivities::typeSpeechToday(), cases[2].type);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        EXPECT_EQ(c.activity.activityType, c.type);
        EXPECT_EQ(c.activity.titleKey, c.titleKey);
        EXPECT_EQ(c.activity.phraseKey, c.phraseKey);
        EXPECT_NE(c.activity.title, c.titleKey) << "localised";
        EXPECT_NE(c.activity.suggestedInvocationPhrase, c.phraseKey) << "localised";
        EXPECT_TRUE(c.activity.eligibleForSearch);
        EXPECT_TRUE(c.activity.eligibleForPrediction);
    }
}

} // namespace
