#pragma once

#include <QUrl>

#include <optional>

// The settings screen's post about the application: the text "Plovik swipe"
// with the application's short web link, handed to a web page that composes
// a post (both addresses from InfoEndpoints).
namespace ShareTweet {

QString text(const QUrl &shareLink);
// The composer with the text as its "text" query value; nullopt while the
// composer or the short link has no address.
std::optional<QUrl> composerUrl();
// Opens the composer; without the addresses shows the offline toast.
void open();

} // namespace ShareTweet
