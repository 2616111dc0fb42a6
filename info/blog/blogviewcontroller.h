#pragma once

#include "info/web/webrouting.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class ActivityIndicator;
class PageLoadLimit;
class QVariantAnimation;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class SubScreenToolbar;
class ToolbarItem;

// A page of the maker's blog in a web view of its own, pared down: after
// each load a fixed list of headers, footers and advertising blocks is
// hidden by scripts. Its links keep the user inside the blog (another entry
// opens a new blog screen on the stack), send store, advertising and the
// application's own links out through the URL route, report the blog's
// error page with a toast and load nothing else (BlogRouting). Each screen
// has a profile of its own whose cache starts empty. A load is bounded in
// time and size (PageLoadLimit). The end of every load lifts the cover; a
// failed load toasts what failed in the user's language (WebLoadFailure), a
// cancelled one nothing.
class BlogViewController : public QWidget
{
public:
    static constexpr double kLoadDelaySeconds = 0.1;
    static constexpr int kFadeMs = 200;

    explicit BlogViewController(QWidget *parent = nullptr);
    ~BlogViewController() override;

    void setTargetURL(const QUrl &url) { m_targetURL = url; }
    // Told after each page that loaded and is shown (for the log).
    void setPageShownHandler(std::function<void(const QUrl &url, const QString &title)> handler)
    {
        m_pageShown = std::move(handler);
    }
    QUrl targetURL() const { return m_targetURL; }

    void clearCache();
    void loadReq();
    // Fade the view out or in; each does nothing when the view is already
    // going that way.
    void hideWebview();
    void showWebview();
    bool isWebviewShown() const { return m_shown; }
    // Hides the elements of that class, the element of that id and the
    // elements of that name attribute.
    void deleteContentsByName(const QString &name);

    void gobackGesture();
    void goForwardGesture();
    void doWebReload();
    void dismissAction();

    bool flgHidewebiewOnNextLoad() const { return m_hideOnNextLoad; }
    static bool hidesBottomBarWhenPushed() { return true; }

    QWebEngineView *webView() const { return m_webView; }
    ActivityIndicator *actInd() const { return m_actInd; }
    QWidget *fadeCover() const { return m_cover; }
    ToolbarItem *backItem() const { return m_back; }
    ToolbarItem *forwardItem() const { return m_forward; }
    ToolbarItem *reloadItem() const { return m_reload; }
    ToolbarItem *doneItem() const { return m_done; }
    WebDecision lastDecision() const { return m_lastDecision; }
    PageLoadLimit *loadLimit() const { return m_loadLimit; }
    // Finished loads whose hiding scripts have all been sent.
    int hiddenLoads() const { return m_hiddenLoads; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool route(const WebNavigation &navigation);
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    // Shows the view again and toasts the text, when there is one.
    void didFailLoad(const QString &toast);
    void fadeTo(bool shown);
    void pushEntry(const QUrl &url);

    QUrl m_targetURL;
    std::function<void(const QUrl &, const QString &)> m_pageShown;
    bool m_hideOnNextLoad = false;
    bool m_shown = true;
    int m_hiddenLoads = 0;
    QWebEngineProfile *m_profile;
    QWebEngineView *m_webView;
    QWidget *m_cover;
    ActivityIndicator *m_actInd;
    SubScreenToolbar *m_toolbar;
    ToolbarItem *m_back;
    ToolbarItem *m_forward;
    ToolbarItem *m_reload;
    ToolbarItem *m_done;
    PageLoadLimit *m_loadLimit;
    QPointer<QVariantAnimation> m_fade;
    WebDecision m_lastDecision;
    QUrl m_refused;
};
