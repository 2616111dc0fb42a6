#pragma once

// The information screens on a phone-sized offscreen window: settings in
// memory, a recording URL route, recorded toasts and alerts, a fixture
// server on 127.0.0.1 and the stepping clock for slides and delayed work.

#include "info/net/infonetwork.h"
#include "info/net/remoteimages.h"

#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/userdefmanager.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/fixturehttpserver.h"
#include "tests/support/gallerysheet.h"
#include "tests/support/mousedriver.h"
#include "tests/support/recordingalertpresenter.h"
#include "tests/support/recordingurlopening.h"
#include "tests/support/steppedtime.h"

#include <QTest>

#include <functional>
#include <memory>
#include <vector>

class InfoScreenTest : public EnvironmentTest
{
protected:
    static constexpr QSize kPhone{375, 667};
    // The time limit of the outside requests: long enough for any answer on
    // a busy machine, or short for a case that waits for it.
    static constexpr int kLongRequestMs = 60000;
    static constexpr int kShortRequestMs = 500;
    // A hang guard for waits on requests under the long limit.
    static constexpr int kRequestGuardMs = kLongRequestMs + 30000;

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        StyleInputs::setPadOverride(false);
        StyleInputs::setDarkModeOverride(false);
        StyleInputs::setScreenWidthOverride(kPhone.width());
        StyleManager::sharedManager().setStyleType(14);
        UrlOpening::install(urls);
        AlertPresenter::install(alerts);
        NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_TOAST_CALL,
                                                        [this](const QVariantMap &info) {
                                                            toasts << info.value(PostNames::toastMessage).toString();
                                                        });
        InfoNetwork::setTimeoutMs(kLongRequestMs);
        RemoteImages::clearMemoryCache();
        ASSERT_TRUE(server.isListening());
        if (!realTime)
            time.start();
    }

    void TearDown() override
    {
        windows.clear();
        NotificationCenter::defaultCenter().removeObserver(this);
        UrlOpening::install(nullptr);
        AlertPresenter::install(nullptr);
        InfoNetwork::setTimeoutMs(InfoNetwork::kDefaultTimeoutMs);
        StyleInputs::setPadOverride(std::nullopt);
        StyleInputs::setDarkModeOverride(std::nullopt);
        StyleInputs::setScreenWidthOverride(std::nullopt);
        EnvironmentTest::TearDown();
    }

    std::shared_ptr<UserDefManager> settings() const { return UserDefManager::sharedManager(); }
    void setAddress(InfoEndpoints::Address which, const QUrl &url)
    {
        settings()->setString(url.toString(), InfoEndpoints::settingKey(which));
    }
    void setText(InfoEndpoints::Text which, const QString &value)
    {
        settings()->setString(value, InfoEndpoints::settingKey(which));
    }

    // A look for the pictures: a skin, with or without the dark appearance.
    void setLook(qint64 skin, bool dark)
    {
        StyleManager::sharedManager().setStyleType(skin);
        StyleInputs::setDarkModeOverride(dark);
    }

    // A phone-sized active window holding a navigation stack on a plain root screen.
    NavigationStack *openStack()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(kPhone);
        auto *stack = new NavigationStack(window.get());
        stack->setGeometry(window->rect());
        auto *root = new QWidget;
        root->setWindowTitle(QStringLiteral("Settings"));
        stack->setRootScreen(root);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        windows.push_back(std::move(window));
        return stack;
    }

    void push(NavigationStack *stack, QWidget *screen)
    {
        stack->push(screen, true);
        pastSlide(stack, NavigationStack::kSlideMs + 50);
    }
    void present(NavigationStack *stack, QWidget *screen)
    {
        stack->presentFullScreen(screen, true);
        pastSlide(stack, NavigationStack::kPresentMs + 50);
    }

    // Past the stack's slide: ms on the stepped clock; in real time, until
    // the slide has ended.
    void pastSlide(NavigationStack *stack, qint64 ms)
    {
        if (realTime) {
            EXPECT_TRUE(testenv::pumpUntil([stack] { return !stack->isAnimating(); })) << "the slide did not end";
            return;
        }
        step(ms);
    }

    // Moves the clock and every animation, serving the events on the way;
    // in real time, serves what is posted: work that takes real time is
    // waited for on its end (pastSlide(), waitFor() in the web screens).
    void step(qint64 ms)
    {
        if (realTime) {
            testenv::pumpTurns();
            return;
        }
        time.advance(ms);
        QCoreApplication::processEvents();
    }

    // The system clock and real time instead of the stepped clock: for a
    // fixture's constructor.
    void useRealTime()
    {
        realTime = true;
        standIns.clock = nullptr;
    }

    void click(QWidget *widget)
    {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        mouse.tap(widget, widget->rect().center());
        QCoreApplication::processEvents();
    }

    QImage picture(QWidget *widget) const { return gallery::picture(widget->window()); }

    // Pictures for review: a panel for each look (skin 14; skin 53 in the
    // dark appearance) and language (English, Japanese) of the screen that
    // show() puts on screen (nullptr: none); its windows close after each.
    struct Pictures
    {
        QList<QImage> panels;
        QStringList captions;
    };
    void pictureEachLook(Pictures &pictures, const std::function<QWidget *()> &show)
    {
        const struct
        {
            qint64 skin;
            bool dark;
        } looks[] = {{14, false}, {53, true}};
        for (const auto &look : looks) {
            for (const char *language : {"en", "ja"}) {
                setLook(look.skin, look.dark);
                setLanguage(QString::fromLatin1(language));
                const QString caption = QStringLiteral("skin %1%2, %3")
                                            .arg(look.skin)
                                            .arg(look.dark ? QStringLiteral(" dark") : QString(),
                                                 QString::fromLatin1(language));
                if (QWidget *shown = show()) {
                    pictures.panels.append(picture(shown));
                    pictures.captions.append(caption);
                } else {
                    ADD_FAILURE() << "nothing to picture in " << caption.toStdString();
                }
                windows.clear();
            }
        }
    }

    std::shared_ptr<RecordingUrlOpening> urls = std::make_shared<RecordingUrlOpening>();
    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    QStringList toasts;
    FixtureHttpServer server;
    MouseDriver mouse;
    SteppedTime time{clock};
    bool realTime = false;
    std::vector<std::unique_ptr<QWidget>> windows;
};
