#pragma once

#include <QString>

class QWidget;

// The one-line message that needs no answer, shown as the in-app banner or
// on the page it is about.
// Holds no state: each user makes its own. alertMsg() may be called from any
// thread.
class Util
{
public:
    // The key in the standard user defaults that, when non-zero, hides every
    // banner message. Nothing in the application writes it.
    static constexpr const char *kHiddenInfoKey = "SETTINGS_HIDDENINFO";

    // A one-line message that needs no answer, as the in-app banner (title
    // "info", 10 s). Waits until the banner call has run on the main thread.
    void alertMsg(const QString &text) const;
    void alertMsgExec(const QString &text) const;
    // The same message in a room of its own at the top of page (a
    // NoticeStrip), where it covers none of the page's controls and goes
    // with the page; the banner for a page that takes no notice. Main thread.
    void alertMsgOnPage(QWidget *page, const QString &text) const;
};
