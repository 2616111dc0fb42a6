#include "shell/overlays/appoverlays.h"

AppOverlays::AppOverlays(Sources sources)
{
    m_waitView.setDefaultHostSource(std::move(sources.tabBarView));
    m_toasts.setDefaultHostSource(std::move(sources.topScreen));
    m_toasts.setNavigationBarHeightSource(std::move(sources.navigationBarHeight));
    m_toasts.observeToastCalls();
}

void AppOverlays::setOnShowWaitView(std::function<void()> onShow)
{
    m_waitView.setOnShow(std::move(onShow));
}

void AppOverlays::showWaitView()
{
    m_waitView.showWaitView(nullptr);
}

void AppOverlays::hideWaitView()
{
    m_waitView.hideWaitView();
}

bool AppOverlays::isShowWaitView() const
{
    return m_waitView.isShowWaitView();
}

void AppOverlays::toastOnMainThreadMsg(const QString &message)
{
    m_toasts.toastOnMainThreadMsg(message);
}
