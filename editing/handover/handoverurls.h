#pragma once

#include "core/store/calendarevent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The hand-over settings, as values.
// (The swipes' own switches are the menu's: PostponeSettings.)
struct HandOverSettings
{
    int linkTarget = 0;          // USERDEF_VRL_LINK_ON: 1 Vintrel, 2 Due, 3 Ringvale, else none
    bool vintrelReturns = false; // USERDEF_SETTINGS_DEF_VRLALRETURN
    int tweetApp = 0;            // USERDEF_SWIPEUP_TWEET_APP: 0 the compose dialog, 1 to 5 a client
    bool tweetWithNotes = false; // USERDEF_SWIPEUP_TWEET_NOTE is 1

    // From the settings store.
    static HandOverSettings read();
};

// What an event is handed over as, apart from any widget: the URLs of the
// linked applications and tweet clients, the texts of a post and of the share
// dialog, and the length a post counts. Functions of the event, the settings
// and now.
//
// Outside text (titles, notes, the zone's name) enters a URL only with every
// byte outside RFC 3986's unreserved characters percent-encoded, and the URL
// is made from those bytes as they are: a title can neither add, override nor
// cut a parameter. Each template is filled in one step, so outside text is
// never read as a template ("%1" in a title stays "%1"). Each outside text
// (a title, notes, a post, a mail's subject and body) is first cut to
// kMaxTextUnits, so that a URL stays well below what the desktop passes to a
// handler as one argument (128 KiB): encoded, a text takes at most 9 bytes a
// unit, 36,000 bytes, the two of a mail 72,000.
class HandOverUrls
{
public:
    // UTF-16 units (as a post is counted), cut back to the end of a whole
    // character: never half a surrogate pair or a letter without its marks.
    static constexpr qsizetype kMaxTextUnits = 4000;
    static QString bounded(const QString &text);

    static inline const QString kVintrelScheme = QStringLiteral("vintrelbrennjp");
    static inline const QString kVintrelReturnUrl = QStringLiteral("plovikbrennjp://");
    static inline const QString kOwnSource = QStringLiteral("plovik");
    static inline const QString kOwnReturnUrl = QStringLiteral("plovik3://");

    // The UTF-8 bytes of text, each one outside A-Z a-z 0-9 - . _ ~ as %XX.
    static QByteArray percentEncoded(const QString &text);

    // The moment handed to other applications: the start while it is at
    // least a second ahead, else the end while that is, else none.
    static std::optional<QDateTime> watasuDate(const CalendarEvent &event, const QDateTime &now);

    // Vintrel: the date's six fields and whether it is the start ("START") or
    // the end ("END"), with our return URL when asked; none without a date.
    static std::optional<QUrl> countdownUrl(const CalendarEvent &event, bool withReturn, const QDateTime &now);
    // Due: the title with our URL prefix, marked when the end is handed over,
    // due at the handed date (the start when none is ahead), in the zone.
    static QUrl dueUrl(const CalendarEvent &event, const QDateTime &now, const QString &zoneId);
    // The text Due gets before encoding (its title cut to the bound).
    static QString dueText(const CalendarEvent &event, const QDateTime &now);
    // Ringvale: the title at the start.
    static QUrl ringvaleUrl(const CalendarEvent &event);

    // The post: the title, or the title, a blank and the notes.
    static QString tweetText(const CalendarEvent &event, bool withNotes);
    // Client 1 to 5 with the text; none for any other value.
    static std::optional<QUrl> tweetClientUrl(int app, const QString &text);
    // The compose page with the text as its "text" query value.
    static QUrl composerUrl(const QUrl &page, const QString &text);

    // The share dialog's two items: the title, and the start's date (with
    // its time for a timed event), a blank line and the notes.
    static QString shareBody(const CalendarEvent &event);
    // A mail of the subject and the body, to no one.
    static QUrl mailtoUrl(const QString &subject, const QString &body);

private:
    static QUrl fromBytes(const QString &filledTemplate);
};

// The length a post counts: every link with the character after it becomes
// 22 characters; counted in UTF-16 units. A post may count 140.
class TweetLength
{
public:
    static constexpr qsizetype kLimit = 140;
    static inline const QString kLinkPattern = QStringLiteral("http[^\\s\"].*?(\\s|\"|$)");
    static inline const QString kLinkStandIn = QStringLiteral("123456789012345678901 ");

    static qsizetype counted(const QString &text);
    // How many counted characters are too many; 0 when the post fits.
    static qsizetype excess(const QString &text);
};
