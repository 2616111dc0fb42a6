#include "info/web/routedwebpage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// A click (or the submission of a form) whose address is a javascript: URL
// runs no script and goes nowhere: the engine runs such links without asking
// acceptNavigationRequest. It runs in a world of its own before the page's
// scripts, on every frame, and stops only the link's default action: the
// page's own handlers still run.
const char kScriptLinkGuard[] = R"JS(
(function () {
  function isScript(address) {
    if (address === null || address === undefined) return false;
    try { return new URL(String(address), document.baseURI).protocol === 'javascript:'; }
    catch (e) { return false; }
  }
  function linkOf(target) {
    for (var node = target; node; node = node.parentNode) {
      if (node.nodeType === 1 && (node.localName === 'a' || node.localName === 'area'))
        return node;
    }
    return null;
  }
  function refuseLink(event) {
    var link = linkOf(event.target);
    if (!link) return;
    var address = link.getAttribute('href');
    if (address === null) address = link.getAttributeNS('http://www.w3.org/1999/xlink', 'href');
    if (isScript(address)) event.preventDefault();
  }
  function refuseForm(event) {
    var form = event.target;
    var address = event.submitter && event.submitter.hasAttribute('formaction')
        ? event.submitter.getAttribute('formaction') : form.getAttribute('action');
    if (isScript(address)) event.preventDefault();
  }
  window.addEventListener('click', refuseLink, true);
  window.addEventListener('auxclick', refuseLink, true);
  window.addEventListener('submit', refuseForm, true);
})();
)JS";

} // namespace

RoutedWebPage::RoutedWebPage(QWebEngineProfile *profile, QObject *parent, Router router)
    : QWebEnginePage(profile, parent), m_router(std::move(router))
{
    QWebEngineScript guard;
    guard.setName(QStringLiteral("plovik-script-links"));
    guard.setSourceCode(QString::fromUtf8(kScriptLinkGuard));
    guard.setInjectionPoint(QWebEngineScript::DocumentCreation);
    guard.setWorldId(QWebEngineScript::ApplicationWorld);
    guard.setRunsOnSubFrames(true);
    scripts().insert(guard);
}

bool RoutedWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    return m_router && m_router({url, type == NavigationTypeLinkClicked, isMainFrame});
}
