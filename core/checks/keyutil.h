#pragma once

#include "core/store/calendarevent.h"

#include <QDateTime>
#include <QString>

// Event keys: the text that names one occurrence of an event on one day.
//
//   EventKey     "yyyyMMdd_HH:mm:ss" + " " + identifier part   (current form)
//   OldEventKey  "yyyyMMdd" + " " + identifier                  (older form)
//
// The identifier part is the event identifier from its first ":" (kept) to the
// end, cut before "/RID=", so that a detached occurrence shares its series'
// part. Stored texts always use the Gregorian calendar and ASCII digits.
class KeyUtil
{
public:
    static constexpr int kDatePartLength = 17;   // "yyyyMMdd_HH:mm:ss"
    static constexpr int kOldDatePartLength = 8; // "yyyyMMdd"
    // Keys come from other processes and devices too; anything longer is refused.
    static constexpr int kMaxKeyLength = 1024;

    // The EventKey of event for targetDate (invalid: the target for now);
    // empty for a null event or one without identifier.
    static QString getKeyWithEvent(const CalendarEvent &event, const QDateTime &targetDate);

    // The EventKey text; empty when the identifier has no usable part (an
    // unsaved event has no key), is too long or holds control characters,
    // or the date is invalid.
    static QString getKeyWithEventIdentifier(const QString &eventIdentifier,
                                             const QDateTime &targetDate);

    // The target date of an occurrence viewed on date: its start when both fall
    // on the same local calendar day, otherwise that day at 00:00:00.
    static QDateTime getTargetDate(const QDateTime &date, const QDateTime &eventStartDate);

    static QDateTime getTargetDate(const QDateTime &date, const CalendarEvent &event);

    // The identifier part of an event identifier (see above); may be empty.
    static QString identifierPart(const QString &eventIdentifier);
    // The same, as a view into the identifier, for lookups that make no copy.
    static QStringView identifierPartView(QStringView eventIdentifier);

    // True when part names nothing: empty, or a bare ":" without identifier.
    static bool isEmptyIdentifierPart(QStringView part);

    // Shape checks for keys read from files, the app group and the cloud.
    static bool isEventKey(const QString &key);
    static bool isOldEventKey(const QString &key);
    static bool isAcceptableKey(const QString &key) { return isEventKey(key) || isOldEventKey(key); }

    // The parts of a current-form key; empty when the key is too short.
    static QString datePart(const QString &eventKey);
    static QString keyIdentifierPart(const QString &eventKey);
    // The date of a current-form key's date part; invalid when unparsable. A
    // wall time in a spring-forward gap takes the offset before the gap, one
    // of the repeated fall-back hour its first occurrence.
    static QDateTime parseDatePart(const QString &datePart);
    // The day of an old-form key's date part ("yyyyMMdd"); invalid when unparsable.
    static QDate parseOldDatePart(const QString &datePart);
    // Seconds since midnight of the wall time that a date part (or a key that
    // isEventKey accepts) names, read without a date parser.
    static int datePartSeconds(QStringView datePart);
};
