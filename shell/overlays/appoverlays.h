#pragma once

#include "daylist/host/listoverlays.h"
#include "shell/refresh/overlayhost.h"

#include "toolkit/overlays/toastpresenter.h"
#include "toolkit/overlays/waitviewoverlay.h"

#include <functional>

class QWidget;

// The application's wait view and toasts behind the overlay interface of the
// refresh machinery, the timer and the change handling, and behind the one of
// the day lists and the postpone menu. The owner says which
// views they cover; from its making, the toast-call post shows toasts.
// Main thread only.
class AppOverlays final : public OverlayHost, public ListOverlays
{
public:
    struct Sources
    {
        // The tab bar controller's view: what the wait view covers.
        std::function<QWidget *()> tabBarView;
        // The view of the topmost screen: where toasts go.
        std::function<QWidget *()> topScreen;
        // The navigation bar's height, 0 while it is hidden.
        std::function<int()> navigationBarHeight;
    };

    explicit AppOverlays(Sources sources);

    // Runs at each showing of the wait view (the main timer counts its ticks anew).
    void setOnShowWaitView(std::function<void()> onShow);

    void showWaitView() override;
    void hideWaitView() override;
    bool isShowWaitView() const override;
    void toastOnMainThreadMsg(const QString &message) override;

    // ListOverlays
    void showWaitView(QWidget *over) override { m_waitView.showWaitView(over); }
    void toastFrom2ndThreadMsg(const QString &message) override { m_toasts.toastFrom2ndThreadMsg(message); }

    WaitViewOverlay &waitView() { return m_waitView; }
    ToastPresenter &toasts() { return m_toasts; }

private:
    WaitViewOverlay m_waitView;
    ToastPresenter m_toasts;
};
