#pragma once

#include "core/store/eventalarm.h"
#include "core/store/recurrencerule.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// A date-time value as an iCalendar file holds it: a wall-clock reading and
// how to read it (floating, UTC, in a named zone, or a whole date).
struct IcsTime
{
    enum Kind { Invalid, Floating, Utc, Zoned, Date };
    Kind kind = Invalid;
    // The wall-clock reading as seconds since 1970 as if it were UTC
    // (00:00 for a date).
    qint64 wall = 0;
    QString tzid;

    bool isValid() const { return kind != Invalid; }
    bool isDate() const { return kind == Date; }
    QDate date() const;
    QTime time() const;
    static IcsTime fromWall(Kind kind, qint64 wall, const QString &tzid = {});
    static qint64 wallOf(const QDate &date, const QTime &time);
};

// DURATION: weeks and days are calendar days, the rest exact seconds.
struct IcsDuration
{
    bool valid = false;
    int days = 0;
    qint64 seconds = 0;
};

// One VEVENT, as far as the store models it.
struct IcsComponentData
{
    QString uid;
    IcsTime recurrenceId;
    QString recurrenceIdText; // the RECURRENCE-ID value as written
    QString summary;
    QString description;
    QString location;
    QString url;
    IcsTime start;
    IcsTime end;
    IcsDuration duration;
    bool transparent = false;
    bool hasAttendees = false;
    QList<EventAlarm> alarms;
    QList<RecurrenceRule> rules;
    QList<QByteArray> ruleTexts; // the RRULE values, for expansion
    QList<IcsTime> exceptionDates;
    QList<IcsTime> extraDates; // RDATE
};

// Every VEVENT of one UID in a file: the series (master) and its overrides.
struct IcsSeriesData
{
    QString uid;
    bool hasMaster = false;
    IcsComponentData master;
    QList<IcsComponentData> overrides;
};

// What a save changes in a VEVENT; unset fields stay as they are.
struct IcsChanges
{
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<QString> url;
    std::optional<IcsTime> start;
    std::optional<IcsTime> end; // written as DTEND; a DURATION goes
    std::optional<bool> transparent;
    std::optional<QList<EventAlarm>> alarms;
    std::optional<QList<RecurrenceRule>> rules;
};

// The one place that speaks libical: parsing files, expanding rules, and
// editing file texts so that everything the store does not model (attendees,
// categories, X- properties, time zones, other components) survives.
// Thread-safe: libical keeps global state, so every call holds one lock.
class IcsAdapter
{
public:
    // False (with a reason) for text that is not an iCalendar file. Events
    // without UID or DTSTART are left out.
    static bool parse(const QByteArray &text, QList<IcsSeriesData> *out, QString *error);

    // Wall-clock starts of the rule's instances from fromWall to toWall
    // (inclusive), at most maxInstances. UNTIL is left to the caller; COUNT is
    // honoured (the rule is then walked from its start). truncated tells when
    // the cap cut the list.
    static QList<qint64> expandRule(const QByteArray &rule, const IcsTime &start, qint64 fromWall, qint64 toWall,
                                    int maxInstances, bool *truncated = nullptr);
    // The rule's UNTIL as it stands (invalid when none).
    static IcsTime ruleUntil(const QByteArray &rule);
    static int ruleCount(const QByteArray &rule);

    // A new file with one event.
    static QByteArray createFile(const QString &uid, const IcsChanges &fields);
    // Edits of the VEVENTs of uid in text; false when text cannot be parsed or
    // holds no such event.
    static bool updateMaster(QByteArray *text, const QString &uid, const IcsChanges &changes, qint64 shiftSeconds);
    static bool writeOverride(QByteArray *text, const QString &uid, const IcsTime &recurrenceId,
                              const QString &existingRecurrenceIdText, const IcsChanges &changes);
    static bool addExceptionDate(QByteArray *text, const QString &uid, const IcsTime &occurrence,
                                 const QStringList &dropOverrides);
    // Ends the series with UNTIL (or COUNT when count > 0) and drops the listed overrides.
    static bool endSeries(QByteArray *text, const QString &uid, const IcsTime &until, int count,
                          const QStringList &dropOverrides);
    // The part of a series from one occurrence on, as a new file under newUid:
    // the master with changes and the given count (0: the rule's own end), and
    // the listed overrides moved along.
    static QByteArray splitOff(const QByteArray &text, const QString &uid, const QString &newUid,
                               const IcsChanges &changes, int count, const QStringList &moveOverrides,
                               qint64 shiftSeconds);
    // Removes the VEVENTs of uid; empty text when nothing else is left.
    static QByteArray removeSeries(const QByteArray &text, const QString &uid);
    // Only the VEVENTs of uid (and the file's time zones), for moving one series.
    static QByteArray extractSeries(const QByteArray &text, const QString &uid);

    static QByteArray ruleText(const RecurrenceRule &rule, IcsTime::Kind startKind);
};
