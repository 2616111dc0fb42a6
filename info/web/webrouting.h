#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// A navigation a web view is about to start.
struct WebNavigation
{
    QUrl url;
    bool linkClick = false; // the user clicked a link
    bool mainFrame = true;  // the page itself, not a frame inside it
};

// What to do with it. Pure values: the screens act on them.
struct WebDecision
{
    enum class Action {
        Load,           // the view loads it
        Refuse,         // nothing happens
        OpenOutside,    // handed to the application's URL route; the view stays
        ErrorPageToast, // the blog's error page: a toast instead
        PushBlog,       // another blog entry: a new blog screen
    };

    Action action = Action::Refuse;
    int rule = 0; // the blog's rule that decided (1 to 7), 0 otherwise
    QUrl url;

    bool operator==(const WebDecision &) const = default;
};

// The help page's links: the application's own schemes anywhere in the
// address go to the URL route, but only for a link the user clicked in the
// page or a navigation of the packaged page itself; web pages load in the
// view; everything else (files, data, scripts, other schemes) is refused.
namespace HelpRouting {

WebDecision decide(const WebNavigation &navigation, bool fromPackagedPage);
// The packaged page's address.
QUrl packagedPage();
bool isPackagedContent(const QUrl &url);

} // namespace HelpRouting

// The blog viewer's rules, first match decides:
//  1. a store link (the store scheme, or the store's plain web product
//     page) or the advertising network's click address, clicked: opened
//     outside (when that fails, rules 2 to 7 decide);
//  2. the blog's error page: the toast, not loaded;
//  3. "?pc" anywhere: refused;
//  4. the application's own schemes: opened outside when clicked, else refused;
//  5. the store's secure product page, clicked: opened outside;
//  6. a page of the blog (same scheme, host and port as the blog's address,
//     below its path): a click opens a new blog screen, anything else loads;
//  7. anything else: refused.
// A blank page (an empty frame) loads when not clicked.
namespace BlogRouting {

struct Addresses
{
    std::optional<QUrl> blog;
    std::optional<QUrl> errorPage;
    std::optional<QUrl> store;
    std::optional<QUrl> adClick;

    // From InfoEndpoints.
    static Addresses current();
};

WebDecision decide(const WebNavigation &navigation, const Addresses &addresses, int fromRule = 1);

} // namespace BlogRouting

// The scripts that hide parts of the blog's pages after each load.
namespace HidingScripts {

// The text as a JavaScript string literal (JSON).
QString jsString(const QString &text);
// The three scripts that hide the elements of a class, the element of an id
// and the elements of a name attribute, in that order.
QStringList scriptsFor(const QString &name);

struct Batch
{
    int delayMs;
    QStringList names;
};
// The three batches, 0, 100 and 200 ms after a load; footerId is the blog
// host's own footer block.
QList<Batch> batches(const QString &footerId);
// The first label of the blog's host followed by "_footer".
QString footerIdFor(const QUrl &blog);

} // namespace HidingScripts
