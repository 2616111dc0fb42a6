#include "info/web/routedwebpage.h"

RoutedWebPage::RoutedWebPage(QWebEngineProfile *profile, QObject *parent, Router router)
    : QWebEnginePage(profile, parent), m_router(std::move(router))
{
}

bool RoutedWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_router && m_router({url, type == NavigationTypeLinkClicked, isMainFrame});
}
