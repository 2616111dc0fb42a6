#include "info/blog/blogviewcontroller.h"

#include "info/web/pageloadlimit.h"
#include "info/web/routedwebpage.h"
#include "info/web/webloadfailure.h"
#include "info/widgets/infolook.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/overlays/activityindicator.h"

#include "core/foundation/delayedblock.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/urlopening.h"

#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

BlogViewController::BlogViewController(QWidget *parent)
    : QWidget(parent), m_profile(new QWebEngineProfile(this)), m_webView(new QWebEngineView(this)),
      m_cover(new QWidget(this)), m_actInd(new ActivityIndicator(this)), m_toolbar(new SubScreenToolbar(this))
{
    InfoLook::applyTo(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);

    m_webView->setPage(new RoutedWebPage(m_profile, m_webView,
                                         [this](const WebNavigation &navigation) { return route(navigation); }));
    connect(m_webView->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) { loadingChanged(info); });
    // The engine then tells of a stopped load, which toasts nothing more.
    m_loadLimit = new PageLoadLimit(m_webView->page(), [this](PageLoadLimit::Exceeded why) {
        using Kind = WebLoadFailure::Kind;
        didFailLoad(WebLoadFailure::toastFor(why == PageLoadLimit::Exceeded::Time ? Kind::TimedOut : Kind::TooLarge));
    });

    // The fade of the view is a cover in the screen's colour over it: the
    // web view draws itself apart from the widgets' effects.
    InfoLook::applyTo(m_cover);
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewLayer::of(m_cover)->setOpacity(0);
    m_cover->hide();
    m_actInd->setColor(QColor(0x88, 0x88, 0x88));
    m_actInd->resize(40, 40);

    m_back = m_toolbar->addTextItem(QStringLiteral("‹"), true);
    m_forward = m_toolbar->addTextItem(QStringLiteral("›"), true);
    m_reload = m_toolbar->addTextItem(QStringLiteral("↻"));
    m_toolbar->addFlexibleSpace();
    m_done = m_toolbar->addDoneItem();
    connect(m_back, &QAbstractButton::clicked, this, [this] { gobackGesture(); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { goForwardGesture(); });
    connect(m_reload, &QAbstractButton::clicked, this, [this] { doWebReload(); });
    connect(m_done, &QAbstractButton::clicked, this, [this] { dismissAction(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_webView, 1);
    m_toolbar->placeIn(layout);

    clearCache();
}

BlogViewController::~BlogViewController()
{
    m_webView->page()->triggerAction(QWebEnginePage::Stop);
    // The page goes before the profile it runs in.
    delete m_webView;
}

void BlogViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cover->setGeometry(m_webView->geometry());
    m_cover->raise();
    m_actInd->move(m_webView->geometry().center() - QPoint(m_actInd->width() / 2, m_actInd->height() / 2));
    m_actInd->raise();
}

void BlogViewController::clearCache()
{
    // The screen's profile keeps its cache in memory and is its own, so it
    // starts empty: nothing cached is left to remove, and no blank page is
    // loaded first. A load started while another runs can leave the engine
    // silent about the second one's end, and the cover would never lift.
    performBlock(this, [this] { loadReq(); }, kLoadDelaySeconds);
}

void BlogViewController::loadReq()
{
    hideWebview();
    if (m_targetURL.isEmpty())
        return;
    m_webView->load(m_targetURL);
}

void BlogViewController::hideWebview()
{
    if (m_shown)
        fadeTo(false);
}

void BlogViewController::showWebview()
{
    if (!m_shown)
        fadeTo(true);
}

void BlogViewController::fadeTo(bool shown)
{
    m_shown = shown;
    m_cover->show();
    m_cover->raise();
    m_actInd->raise();
    ViewAnimation::interrupt(m_fade);
    QPointer<QWidget> cover = m_cover;
    m_fade = ViewAnimation(m_cover)
                 .step(kFadeMs / 1000.0)
                 .opacity(shown ? 0.0 : 1.0)
                 .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                 .startDetached([cover, shown] {
                     if (cover && shown)
                         cover->hide();
                 });
}

void BlogViewController::deleteContentsByName(const QString &name)
{
    for (const QString &script : HidingScripts::scriptsFor(name))
        m_webView->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void BlogViewController::gobackGesture()
{
    m_webView->back();
}

void BlogViewController::goForwardGesture()
{
    m_webView->forward();
}

void BlogViewController::doWebReload()
{
    hideWebview();
    m_webView->reload();
}

void BlogViewController::dismissAction()
{
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    if (stack->presentedScreen() == this)
        stack->dismiss(true);
    else
        stack->popToRoot(true);
}

bool BlogViewController::route(const WebNavigation &navigation)
{
    const BlogRouting::Addresses addresses = BlogRouting::Addresses::current();
    WebDecision decision = BlogRouting::decide(navigation, addresses);
    using Action = WebDecision::Action;
    // A store or advert link that nothing opens goes on through the later rules.
    if (decision.action == Action::OpenOutside && !UrlOpening::open(decision.url) && decision.rule == 1)
        decision = BlogRouting::decide(navigation, addresses, 2);
    m_lastDecision = decision;
    // The engine still reports the start and end of a navigation it was told not to load.
    m_refused = decision.action == Action::Load ? QUrl() : navigation.url;
    switch (decision.action) {
    case Action::ErrorPageToast:
        PostNames::postToast(QStringLiteral("エラーページです"));
        return false;
    case Action::PushBlog:
        m_hideOnNextLoad = true;
        pushEntry(decision.url);
        return false;
    case Action::Load:
        return true;
    case Action::OpenOutside:
    case Action::Refuse:
        return false;
    }
    return false;
}

void BlogViewController::pushEntry(const QUrl &url)
{
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    auto *next = new BlogViewController;
    next->setWindowTitle(windowTitle());
    next->setTargetURL(url);
    stack->push(next, true);
}

void BlogViewController::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (!m_refused.isEmpty() && info.url() == m_refused)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        webViewDidStartLoad();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        webViewDidFinishLoad();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        didFailLoad({});
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        didFailLoad(WebLoadFailure::toastFor(WebLoadFailure::kindOf(info.errorCode())));
        break;
    }
}

void BlogViewController::webViewDidStartLoad()
{
    if (m_hideOnNextLoad) {
        hideWebview();
        m_hideOnNextLoad = false;
    }
    m_actInd->startAnimating();
}

void BlogViewController::webViewDidFinishLoad()
{
    m_actInd->stopAnimating();
    const QString footer = HidingScripts::footerIdFor(BlogRouting::Addresses::current().blog.value_or(m_targetURL));
    const QList<HidingScripts::Batch> batches = HidingScripts::batches(footer);
    for (qsizetype i = 0; i < batches.size(); ++i) {
        const bool last = i == batches.size() - 1;
        performBlock(this, [this, names = batches[i].names, last] {
            for (const QString &name : names)
                deleteContentsByName(name);
            if (last)
                ++m_hiddenLoads;
        }, batches[i].delayMs / 1000.0);
    }
    showWebview();
    if (m_pageShown)
        m_pageShown(m_webView->url(), m_webView->title());
}

void BlogViewController::didFailLoad(const QString &toast)
{
    showWebview();
    m_actInd->stopAnimating();
    if (!toast.isEmpty())
        PostNames::postToast(toast);
}
