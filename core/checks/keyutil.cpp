#include "core/checks/keyutil.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"

namespace {

const QString kRidMarker = QStringLiteral("/RID=");

bool isPrintableWithoutControls(QStringView text)
{
    for (QChar c : text) {
        // Printable ASCII, what keys mostly hold, needs no look-up.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            continue;
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

bool isAsciiDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

int number(QStringView digits)
{
    int value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// The parts of "yyyyMMdd_HH:mm:ss", read without a date parser: keys are
// checked for every event of every loaded day.
bool hasDatePartShape(QStringView datePart)
{
    return datePart.size() == KeyUtil::kDatePartLength && datePart.at(8) == u'_' && datePart.at(11) == u':'
        && datePart.at(14) == u':' && isAsciiDigits(datePart.left(8)) && isAsciiDigits(datePart.mid(9, 2))
        && isAsciiDigits(datePart.mid(12, 2)) && isAsciiDigits(datePart.mid(15, 2));
}

QDate datePartDay(QStringView datePart)
{
    return QDate(number(datePart.left(4)), number(datePart.mid(4, 2)), number(datePart.mid(6, 2)));
}

QTime datePartTime(QStringView datePart)
{
    return QTime(number(datePart.mid(9, 2)), number(datePart.mid(12, 2)), number(datePart.mid(15, 2)));
}

bool isValidDatePart(QStringView datePart)
{
    return hasDatePartShape(datePart) && datePartDay(datePart).isValid() && datePartTime(datePart).isValid();
}

} // namespace

int KeyUtil::datePartSeconds(QStringView datePart)
{
    return number(datePart.mid(9, 2)) * 3600 + number(datePart.mid(12, 2)) * 60 + number(datePart.mid(15, 2));
}

QString KeyUtil::identifierPart(const QString &eventIdentifier)
{
    return identifierPartView(eventIdentifier).toString();
}

QStringView KeyUtil::identifierPartView(QStringView eventIdentifier)
{
    QStringView part = eventIdentifier;
    // The marker's "/" first: most identifiers hold none, and a search for
    // one character is cheaper than one for a text (the counts ask this for
    // every occurrence of every day).
    for (qsizetype slash = part.indexOf(u'/'); slash >= 0; slash = part.indexOf(u'/', slash + 1)) {
        if (part.sliced(slash).startsWith(kRidMarker)) {
            part.truncate(slash);
            break;
        }
    }
    const qsizetype colon = part.indexOf(u':');
    if (colon >= 0)
        part = part.mid(colon);
    return part;
}

bool KeyUtil::isEmptyIdentifierPart(QStringView part)
{
    return part.isEmpty() || part == u":";
}

QString KeyUtil::getKeyWithEventIdentifier(const QString &eventIdentifier,
                                           const QDateTime &targetDate)
{
    const QString part = identifierPart(eventIdentifier);
    if (isEmptyIdentifierPart(part) || !targetDate.isValid())
        return {};
    // toString with a format uses the C locale and the Gregorian calendar.
    const QString key = targetDate.toLocalTime().toString(QStringLiteral("yyyyMMdd_HH:mm:ss"))
                        + u' ' + part;
    // A key the tables would refuse when read back is no key at all.
    return isEventKey(key) ? key : QString();
}

QString KeyUtil::getKeyWithEvent(const CalendarEvent &event, const QDateTime &targetDate)
{
    if (event.isNull())
        return {};
    const QDateTime target = targetDate.isValid() ? targetDate : getTargetDate(Clock::now(), event);
    return getKeyWithEventIdentifier(event.eventIdentifier(), target);
}

QDateTime KeyUtil::getTargetDate(const QDateTime &date, const CalendarEvent &event)
{
    return getTargetDate(date, event.startDate());
}

QDateTime KeyUtil::getTargetDate(const QDateTime &date, const QDateTime &eventStartDate)
{
    const QDateTime localDate = date.toLocalTime();
    const QDateTime localStart = eventStartDate.toLocalTime();
    if (localDate.date() == localStart.date())
        return localStart;
    return localDate.date().startOfDay();
}

bool KeyUtil::isEventKey(const QString &key)
{
    if (key.size() <= kDatePartLength + 1 || key.size() > kMaxKeyLength)
        return false;
    if (key.at(kDatePartLength) != u' ')
        return false;
    if (!isValidDatePart(QStringView(key).left(kDatePartLength)))
        return false;
    const QStringView part = QStringView(key).mid(kDatePartLength + 1);
    return !isEmptyIdentifierPart(part) && isPrintableWithoutControls(part);
}

bool KeyUtil::isOldEventKey(const QString &key)
{
    if (key.size() <= kOldDatePartLength + 1 || key.size() > kMaxKeyLength)
        return false;
    if (key.at(kOldDatePartLength) != u' ' || !isAsciiDigits(QStringView(key).left(8)))
        return false;
    const QStringView identifier = QStringView(key).mid(kOldDatePartLength + 1);
    return !isEmptyIdentifierPart(identifier) && isPrintableWithoutControls(identifier);
}

QString KeyUtil::datePart(const QString &eventKey)
{
    if (eventKey.size() < kDatePartLength + 1)
        return {};
    return eventKey.left(kDatePartLength);
}

QString KeyUtil::keyIdentifierPart(const QString &eventKey)
{
    if (eventKey.size() < kDatePartLength + 1)
        return {};
    return eventKey.mid(kDatePartLength + 1);
}

QDateTime KeyUtil::parseDatePart(const QString &datePart)
{
    if (!isValidDatePart(datePart))
        return {};
    const QDate day = datePartDay(datePart);
    const QTime time = datePartTime(datePart);
    // Keys written in another zone may name a wall time that is skipped or
    // repeated here: resolved as every other local time of ours is.
    return DateUtil::dateFromComponents(day.year(), day.month(), day.day(), time.hour(), time.minute(),
                                        time.second());
}

QDate KeyUtil::parseOldDatePart(const QString &datePart)
{
    if (datePart.size() != kOldDatePartLength || !isAsciiDigits(datePart))
        return {};
    return QDate::fromString(datePart, QStringLiteral("yyyyMMdd"));
}
