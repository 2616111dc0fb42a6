#pragma once

// The editor's sub-screens on a phone-sized offscreen window: a host screen
// at the root of a navigation stack, the stepping clock for slides, real
// mouse events, a recording alert presenter and a recorder of posts, over the
// wrapper on the fake store (calendars "home" and "work").

#include "core/foundation/notificationcenter.h"
#include "editing/presenting/tlsideslide.h"
#include "core/foundation/postnames.h"
#include "tests/core/calendar/wrapperfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/recordingalertpresenter.h"
#include "tests/support/steppedtime.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QTest>

#include <memory>

// A side slide from its start to its end, and a frame for its start.
inline constexpr int kSideSlideMs = int((TLSideSlide::kDelaySeconds + TLSideSlide::kDurationSeconds) * 1000) + 50;

class EditingTest : public WrapperTest
{
protected:
    static constexpr QSize kPhone{375, 667};

    struct Post
    {
        QString name;
        QVariantMap userInfo;
    };

    void SetUp() override
    {
        WrapperTest::SetUp();
        time.start();
        StyleInputs::setPadOverride(false);
        StyleInputs::setDarkModeOverride(false);
        StyleInputs::setScreenWidthOverride(kPhone.width());
        AlertPresenter::install(alerts);
        for (const QString &name : {PostNames::Notif_SelContact_Done, PostNames::Notif_SelContact_Cancel,
                                    PostNames::NOTIFICATION_TOAST_CALL}) {
            NotificationCenter::defaultCenter().addObserver(this, name, [this, name](const QVariantMap &info) {
                posts.append({name, info});
            });
        }
        stack = std::make_unique<NavigationStack>();
        stack->setBarHidden(true);
        host = new QWidget;
        stack->setRootScreen(host);
        stack->resize(kPhone);
        stack->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stack.get()));
    }

    void TearDown() override
    {
        // Nothing of one case may block the next one's mouse.
        while (InputBlocker::instance().isBlocking())
            InputBlocker::instance().end();
        stack.reset();
        NotificationCenter::defaultCenter().removeObserver(this);
        AlertPresenter::install(nullptr);
        StyleInputs::setPadOverride(std::nullopt);
        StyleInputs::setDarkModeOverride(std::nullopt);
        StyleInputs::setScreenWidthOverride(std::nullopt);
        WrapperTest::TearDown();
    }

    static void setSkin(qint64 skin) { StyleManager::sharedManager().setStyleType(skin); }

    // The two looks of the review sheets: a skin with light bars and the
    // toolbar at the top, and a flat skin with dark bars and it at the bottom.
    struct SheetSkin
    {
        qint64 skin;
        int darkBars;
        int toolbarAtBottom;
    };
    static constexpr SheetSkin kSheetSkins[] = {{14, 0, 0}, {53, 1, 1}};
    static void applySheetSkin(const SheetSkin &s)
    {
        setSkin(s.skin);
        setInt(QStringLiteral("USERDEF_SETTINGS_TABBARCOLOR_TYPE"), s.darkBars);
        setInt(QStringLiteral("USERDEF_TOOLBAR_2_BOTM"), s.toolbarAtBottom);
    }
    static void setInt(const QString &key, qint64 value) { StyleInputs::setIntegerSetting(key, value); }

    // A Japanese or English setup for the review sheets: language, region
    // and locale (the date picker's), with the date texts formed anew.
    void useLanguage(const char *language)
    {
        const bool ja = QByteArray(language) == "ja";
        setLanguage(QString::fromLatin1(language));
        setRegion(ja ? "ja_JP.UTF-8" : "en_US.UTF-8");
        setLocale(ja ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
        CommonDateFormTools::resetCache();
    }

    void step(int ms) { time.advance(ms); }

    // The side slide of the host, as an editor on it would have one.
    TLSideSlide *hostSlide()
    {
        if (!m_hostSlide)
            m_hostSlide = new TLSideSlide(host);
        return m_hostSlide;
    }

    // Posts of one name, in order.
    QList<QVariantMap> postsNamed(const QString &name) const
    {
        QList<QVariantMap> found;
        for (const Post &post : posts) {
            if (post.name == name)
                found.append(post.userInfo);
        }
        return found;
    }

    // The texts of the toasts posted so far.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const QVariantMap &info : postsNamed(PostNames::NOTIFICATION_TOAST_CALL))
            texts.append(info.value(QStringLiteral("mes")).toString());
        return texts;
    }

    // The middle of a row of a list, in its viewport.
    static QPoint centreOf(const SectionedList *list, const IndexPath &path)
    {
        const QRect r = list->rowRect(path);
        return {r.center().x(), r.center().y() - list->contentOffset()};
    }
    void tapRow(SectionedList *list, const IndexPath &path) { mouse.tap(list->viewport(), centreOf(list, path)); }
    void tapWidget(QWidget *widget) { mouse.tap(widget, widget->rect().center()); }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::unique_ptr<NavigationStack> stack;
    QWidget *host = nullptr;
    MouseDriver mouse;
    QList<Post> posts;

private:
    QPointer<TLSideSlide> m_hostSlide;
};
