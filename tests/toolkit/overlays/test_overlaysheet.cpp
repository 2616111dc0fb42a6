// Draws a sheet of the overlays and small controls as a person sees them, in
// two skins and in English and Japanese, into the build's gallery folder
// (overlays.png) for review: the banner, stacked toasts and the switch over a
// placeholder screen, and the wait view.

#include "toolkit/controls/dummyviewcontroller.h"
#include "toolkit/controls/uiblockswitch.h"
#include "toolkit/overlays/rnnotificationview.h"
#include "toolkit/overlays/toastpresenter.h"
#include "toolkit/overlays/waitviewoverlay.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/style/skinfont.h"
#include "toolkit/util/util.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/gallerysheet.h"
#include "tests/support/steppedtime.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;

// The skin's top bar, so that the overlays are seen over real art.
class TopBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        StyleManager &sm = StyleManager::sharedManager();
        p.fillRect(rect(), sm.topBarBackColor());
        sm.topBarImage().paint(p, rect());
    }
};

class SilentPlayer : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

struct Language
{
    const char *tag;
    QStringList preferred;
};

class OverlaySheet : public EnvironmentTest
{
protected:
    OverlaySheet()
    {
        standIns.above.push_back({[] { SoundUtil::setPlayer(std::make_shared<SilentPlayer>()); },
                                  [] {
                                      SoundUtil::setPlayer(nullptr);
                                      RNNotificationView::setWindowSource(nullptr);
                                  }});
    }

    // A window on screen with a placeholder screen, the skin's top bar and a
    // row with two switches; returns the placeholder screen.
    static DummyViewController *showScreen(QWidget *window)
    {
        window->resize(kWidth, kHeight);
        auto *screen = new DummyViewController(window);
        screen->setGeometry(0, 0, kWidth, kHeight);
        auto *bar = new TopBar(screen);
        bar->setGeometry(0, 0, kWidth, 64);
        auto *label = new QLabel(StyleManager::getStyleName(StyleManager::sharedManager().styleType()), screen);
        label->setFont(SkinFont{"Helvetica", 17}.font());
        label->setGeometry(16, 420, 250, 31);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, StyleManager::sharedManager().isDarkMode() ? Qt::white : Qt::black);
        label->setPalette(palette);
        UIBlockSwitch::switchWithState(true, {}, screen)->move(kWidth - 16 - 51 - 60, 420);
        UIBlockSwitch::switchWithState(false, {}, screen)->move(kWidth - 16 - 51, 420);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return screen;
    }
};

TEST_F(OverlaySheet, TwoSkinsInEnglishAndJapanese)
{
    const qint64 skins[] = {14, 53};
    const Language languages[] = {{"en", {"en-US"}}, {"ja", {"ja-JP"}}};
    QList<QImage> panels;
    QStringList captions;

    for (qint64 skin : skins) {
        StyleInputs::setIntegerSetting("USERDEF_SETTINGS_STYLE_SELECT", skin);
        for (const Language &language : languages) {
            setPreferredLanguages(language.preferred);
            SteppedTime time(clock, SteppedTime::defaultStart());

            // The banner, two toasts and the switches.
            {
                QWidget window;
                DummyViewController *screen = showScreen(&window);
                RNNotificationView::setWindowSource([&window] { return &window; });
                ToastPresenter toasts;
                toasts.setDefaultHostSource([screen] { return screen; });
                toasts.setNavigationBarHeightSource([] { return 64; });

                Util().alertMsg(L("CALENDAR_WARNING2").arg(language.tag == QLatin1String("ja") ? "仕事" : "Work"));
                toasts.toastOnMainThreadMsg(L("CHANGEDATE"));
                toasts.toastOnMainThreadMsg(L("EVENTSAVE_RROR_001_MES"));
                time.advance(1000);

                RNNotificationView *banner = RNNotificationView::sharedInstance();
                ASSERT_EQ(banner->parentWidget(), &window);
                EXPECT_NEAR(banner->subtitleLabel()->height(), 2 * QFontMetricsF(banner->subtitleFont()).height(), 1)
                    << "the message takes its two lines";
                ASSERT_EQ(toasts.bubbles().size(), 2);
                const QRect first = toasts.bubbles()[0]->geometry();
                const QRect second = toasts.bubbles()[1]->geometry();
                EXPECT_LT(first.bottom(), second.top()) << "stacked, not overlapping";
                EXPECT_GE(second.left(), 0);
                EXPECT_LE(second.right(), kWidth);

                panels.append(gallery::picture(&window));
                captions.append(QStringLiteral("skin %1, %2: banner, toasts, switches").arg(skin).arg(language.tag));
                delete banner;
            }
            // The wait view over the same screen.
            {
                QWidget window;
                DummyViewController *screen = showScreen(&window);
                WaitViewOverlay wait;
                wait.showWaitView(screen);
                time.advance(250);
                ASSERT_TRUE(wait.isSpinning());
                panels.append(gallery::picture(&window));
                captions.append(QStringLiteral("skin %1, %2: wait view").arg(skin).arg(language.tag));
            }
        }
    }

    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/overlays.png"), panels, captions,
                                   QSize(kWidth, kHeight)));
}

} // namespace
