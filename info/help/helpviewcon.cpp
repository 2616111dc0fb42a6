#include "info/help/helpviewcon.h"

#include "info/web/routedwebpage.h"
#include "info/widgets/infolook.h"

#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/navigation/navigationstack.h"

#include "core/interfaces/urlopening.h"

#include <QAction>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

HelpViewCon::HelpViewCon(QWidget *parent)
    : QWidget(parent), m_profile(new QWebEngineProfile(this)), m_webView(new QWebEngineView(this)),
      m_toolbar(new SubScreenToolbar(this))
{
    setWindowTitle(QStringLiteral("HELP"));
    InfoLook::applyTo(this);

    m_webView->setPage(new RoutedWebPage(m_profile, m_webView,
                                         [this](const WebNavigation &navigation) { return route(navigation); }));
    m_close = m_toolbar->addCancelItem();
    m_toolbar->addFlexibleSpace();
    // The keys given to the screen are the page's (Page Down scrolls it),
    // but for Esc, which the page would keep: it leaves, as on every pushed
    // screen.
    setFocusProxy(m_webView);
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    leave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(leave, &QAction::triggered, this, [this] { closeHelp(); });
    addAction(leave);
    connect(m_close, &QAbstractButton::clicked, this, [this] { closeHelp(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_webView, 1);
    m_toolbar->placeIn(layout);

    m_webView->load(HelpRouting::packagedPage());
}

HelpViewCon::~HelpViewCon()
{
    // The page goes before the profile it runs in.
    delete m_webView;
}

bool HelpViewCon::route(const WebNavigation &navigation)
{
    const bool fromPackagedPage = HelpRouting::isPackagedContent(m_webView->url());
    m_lastDecision = HelpRouting::decide(navigation, fromPackagedPage);
    if (m_lastDecision.action == WebDecision::Action::OpenOutside)
        UrlOpening::open(m_lastDecision.url);
    return m_lastDecision.action == WebDecision::Action::Load;
}

void HelpViewCon::closeHelp()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, true);
}
