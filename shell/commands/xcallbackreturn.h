#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The return trip of an add by URL, kept in the settings store from the add
// until the editor closes: the success URL is opened after a save; after a
// cancel the error URL, or, for a plain caller, its callback URL.
//
// A return URL is kept and opened only when it is a valid absolute URL
// whose scheme is not file, data, javascript or one of the application's
// own. Main thread.
class XCallbackReturn
{
public:
    static constexpr int kMaxUrlLength = 4096;

    using Opener = std::function<bool(const QUrl &url)>;
    explicit XCallbackReturn(Opener opener) : m_opener(std::move(opener)) {}

    static bool isAcceptableCallback(const QString &text);

    // Keeps the return trip of an add in place of any earlier one; an
    // unacceptable URL is dropped with a warning, an empty one is not kept.
    static void store(const QString &successUrl, const QString &errorUrl);

    // After a save.
    void goCallBack();
    // Whenever the editor closes.
    void goErrorCallBack();
    // Forgets the return trip (and whether it came with the x-callback scheme).
    static void cancelCallBack();

private:
    void open(const QString &text);

    Opener m_opener;
};
