#pragma once

#include "info/web/webrouting.h"

#include <QWebEnginePage>

#include <functional>

// A web page that asks its screen about every navigation before it starts.
// Links to javascript: URLs, which the engine runs without asking, do nothing.
class RoutedWebPage : public QWebEnginePage
{
public:
    // true: the view loads it.
    using Router = std::function<bool(const WebNavigation &navigation)>;

    RoutedWebPage(QWebEngineProfile *profile, QObject *parent, Router router);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    Router m_router;
};
