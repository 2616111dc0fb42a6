#include "editing/handover/handoverurls.h"

#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/foundation/localizer.h"
#include "core/foundation/outsidetext.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilregularexpression.h"

#include <QTextBoundaryFinder>

namespace {

QString encoded(const QString &text)
{
    return QString::fromLatin1(HandOverUrls::percentEncoded(text));
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

HandOverSettings HandOverSettings::read()
{
    const auto settings = UserDefManager::sharedManager();
    const auto integer = [&settings](const QString &key) { return int(settings->integerForKey(key)); };
    HandOverSettings out;
    out.linkTarget = integer(SettingsKeys::USERDEF_VRL_LINK_ON);
    out.vintrelReturns = integer(SettingsKeys::USERDEF_SETTINGS_DEF_VRLALRETURN) != 0;
    out.tweetApp = integer(SettingsKeys::USERDEF_SWIPEUP_TWEET_APP);
    out.tweetWithNotes = integer(SettingsKeys::USERDEF_SWIPEUP_TWEET_NOTE) == 1;
    return out;
}

QString HandOverUrls::bounded(const QString &text)
{
    if (text.size() <= kMaxTextUnits)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(kMaxTextUnits);
    qsizetype end = characters.isAtBoundary() ? kMaxTextUnits : characters.toPreviousBoundary();
    // One character longer than the bound (a letter under thousands of
    // marks): cut between code points.
    if (end <= 0)
        end = OutsideText::cut(text, kMaxTextUnits).size();
    return text.left(end);
}

QByteArray HandOverUrls::percentEncoded(const QString &text)
{
    // Qt leaves exactly RFC 3986's unreserved characters as they are.
    return QUrl::toPercentEncoding(text);
}

QUrl HandOverUrls::fromBytes(const QString &filledTemplate)
{
    return QUrl::fromEncoded(filledTemplate.toLatin1(), QUrl::StrictMode);
}

std::optional<QDateTime> HandOverUrls::watasuDate(const CalendarEvent &event, const QDateTime &now)
{
    if (event.isNull())
        return std::nullopt;
    if (DateUtil::diffSec(event.startDate(), now) >= 1)
        return event.startDate();
    if (DateUtil::diffSec(event.endDate(), now) >= 1)
        return event.endDate();
    return std::nullopt;
}

std::optional<QUrl> HandOverUrls::countdownUrl(const CalendarEvent &event, bool withReturn, const QDateTime &now)
{
    const std::optional<QDateTime> date = watasuDate(event, now);
    if (!date)
        return std::nullopt;
    const QDateTime local = date->toLocalTime();
    const QCalendar::YearMonthDay day = DateUtil::getCalendar().partsFromDate(local.date());
    const QTime time = local.time();
    const QString kind = *date == event.startDate() ? QStringLiteral("START") : QStringLiteral("END");
    return fromBytes(QStringLiteral("vintrelbrennjp://vintrelbrennjp?date,%1,%2,%3,%4,%5,%6,%7,%8")
                         .arg(number(day.year), number(day.month), number(day.day), number(time.hour()),
                              number(time.minute()), number(time.second()),
                              withReturn ? kVintrelReturnUrl : QString(), kind));
}

QString HandOverUrls::dueText(const CalendarEvent &event, const QDateTime &now)
{
    const QString text = QStringLiteral("%1 ( %2r )").arg(bounded(event.title()), kOwnReturnUrl);
    const QDateTime date = watasuDate(event, now).value_or(event.startDate());
    if (date == event.startDate())
        return text;
    return QStringLiteral("(%1)%2").arg(L(QStringLiteral("ENDDATE")), text);
}

QUrl HandOverUrls::dueUrl(const CalendarEvent &event, const QDateTime &now, const QString &zoneId)
{
    const QDateTime date = watasuDate(event, now).value_or(event.startDate());
    return fromBytes(
        QStringLiteral("due://x-callback-url/add?title=%1&duedate=%2&timezone=%3&x-source=%4&x-success=%5")
            .arg(encoded(dueText(event, now)), number(date.toSecsSinceEpoch()), encoded(zoneId), kOwnSource,
                 kOwnReturnUrl));
}

QUrl HandOverUrls::ringvaleUrl(const CalendarEvent &event)
{
    return fromBytes(QStringLiteral("ringvale://add?title=%1,date=%2,group=%3,url_scheme=%4")
                         .arg(encoded(bounded(event.title())), number(event.startDate().toSecsSinceEpoch()), kOwnSource,
                              kOwnReturnUrl));
}

QString HandOverUrls::tweetText(const CalendarEvent &event, bool withNotes)
{
    if (withNotes && !event.notes().isEmpty())
        return QStringLiteral("%1 %2").arg(event.title(), event.notes());
    return event.title();
}

std::optional<QUrl> HandOverUrls::tweetClientUrl(int app, const QString &text)
{
    QString pattern;
    switch (app) {
    case 1: pattern = QStringLiteral("twitter://post?message=%1"); break;
    case 2: pattern = QStringLiteral("postonly5://?post=%1&back=plovik://"); break;
    case 3: pattern = QStringLiteral("tweetbot://name/post?text=%1"); break;
    case 4: pattern = QStringLiteral("twitbirdpro://?m=%1"); break;
    case 5: pattern = QStringLiteral("echofon:///post?%1"); break;
    default: return std::nullopt;
    }
    return fromBytes(pattern.arg(encoded(bounded(text))));
}

QUrl HandOverUrls::composerUrl(const QUrl &page, const QString &text)
{
    const QUrl base = page.adjusted(QUrl::RemoveFragment);
    const QString joint = base.hasQuery() ? QStringLiteral("&") : QStringLiteral("?");
    return fromBytes(QStringLiteral("%1%2text=%3")
                         .arg(QString::fromLatin1(base.toEncoded()), joint, encoded(bounded(text))));
}

QString HandOverUrls::shareBody(const CalendarEvent &event)
{
    const QDateTime start = event.startDate();
    QString date = CommonDateFormTools::formatStringFromDateLong(start);
    if (!event.isAllDay())
        date = QStringLiteral("%1 %2").arg(date, CommonDateFormTools::formatStringFromTimeShort(start));
    return QStringLiteral("%1\n\n%2").arg(date, event.notes());
}

QUrl HandOverUrls::mailtoUrl(const QString &subject, const QString &body)
{
    return fromBytes(QStringLiteral("mailto:?subject=%1&body=%2").arg(encoded(bounded(subject)), encoded(bounded(body))));
}

qsizetype TweetLength::counted(const QString &text)
{
    return UtilRegularExpression::replaceString(text, kLinkPattern, kLinkStandIn).size();
}

qsizetype TweetLength::excess(const QString &text)
{
    return std::max<qsizetype>(0, counted(text) - kLimit);
}
