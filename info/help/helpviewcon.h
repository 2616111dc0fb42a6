#pragma once

#include "info/web/webrouting.h"

#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;
class SubScreenToolbar;
class ToolbarItem;

// The help: the packaged page "derur_index" in a web view of its own. Links
// with the application's own schemes run their command through the URL
// route and the page stays; web links load in the view. Pushed on the
// settings' navigation stack; closeHelp() pops it, as Esc does. The keys
// it is given are the page's.
class HelpViewCon : public QWidget
{
public:
    explicit HelpViewCon(QWidget *parent = nullptr);
    ~HelpViewCon() override;

    QWebEngineView *myWebView() const { return m_webView; }
    ToolbarItem *closeItem() const { return m_close; }
    void closeHelp();
    // What the last navigation asked was answered (for tests and the log).
    WebDecision lastDecision() const { return m_lastDecision; }

    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1; }

private:
    bool route(const WebNavigation &navigation);

    QWebEngineProfile *m_profile;
    QWebEngineView *m_webView;
    SubScreenToolbar *m_toolbar;
    ToolbarItem *m_close;
    WebDecision m_lastDecision;
};
