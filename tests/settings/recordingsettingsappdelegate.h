#pragma once

// An application delegate for settings-screen tests: it records every request
// and makes placeholders titled like the information screens it stands for.

#include "settings/host/settingsappdelegate.h"

#include "toolkit/controls/dummyviewcontroller.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class RecordingSettingsAppDelegate : public SettingsAppDelegate
{
public:
    void setFlgAllEventNeedReload(bool needReload) override
    {
        calls << QStringLiteral("setFlgAllEventNeedReload:%1").arg(needReload ? 1 : 0);
    }
    void setAllReloadFlg() override { calls << QStringLiteral("setAllReloadFlg"); }
    void searchAllNextSchedule() override { calls << QStringLiteral("searchAllNextSchedule"); }
    void resetSiboriBadge() override { calls << QStringLiteral("resetSiboriBadge"); }
    void setFlgResetTabBar(bool reset) override { calls << QStringLiteral("setFlgResetTabBar:%1").arg(reset ? 1 : 0); }
    void resetTabbar() override
    {
        calls << QStringLiteral("resetTabbar");
        if (onResetTabbar)
            onResetTabbar();
    }
    void resetTimer() override { calls << QStringLiteral("resetTimer"); }
    void setSettingsTabBadge(const QString &text) override
    {
        badge = text;
        calls << QStringLiteral("badge:%1").arg(text);
    }
    void setMiniCalNeedReload() override { calls << QStringLiteral("setMiniCalNeedReload"); }
    void quit() override { calls << QStringLiteral("quit"); }
    void allResetStyle() override { calls << QStringLiteral("allResetStyle"); }
    void allEventReload() override { calls << QStringLiteral("allEventReload"); }
    void refreshCurrentList() override { calls << QStringLiteral("refreshCurrentList"); }
    void applyNoSleep() override { calls << QStringLiteral("applyNoSleep"); }
    void getSnippets() override { calls << QStringLiteral("getSnippets"); }

    QWidget *makeHelpScreen() override { return placeholder(QStringLiteral("help")); }
    QWidget *makeRecommendedSettingsScreen(const QString &title) override
    {
        return offline ? nullptr : placeholder(QStringLiteral("blog:") + title);
    }
    QWidget *makeLicenceScreen() override { return placeholder(QStringLiteral("licence")); }
    QWidget *makeOnegaiScreen() override { return placeholder(QStringLiteral("onegai")); }
    void presentMoreApps(QWidget *) override
    {
        calls << QStringLiteral("presentMoreApps");
        if (onPresentMoreApps)
            onPresentMoreApps();
    }
    void doReview() override { calls << QStringLiteral("doReview"); }

    // The calls of one kind (the text before ":").
    int count(const QString &call) const { return int(calls.count(call)); }

    QWidget *placeholder(const QString &what)
    {
        calls << QStringLiteral("make:") + what;
        auto *screen = new DummyViewController;
        screen->setWindowTitle(what);
        made << screen;
        return screen;
    }

    QStringList calls;
    QString badge;
    bool offline = false;
    QList<QPointer<QWidget>> made;
    std::function<void()> onResetTabbar;
    std::function<void()> onPresentMoreApps;
};
