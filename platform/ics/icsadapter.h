#pragma once

#include "core/store/eventalarm.h"
#include "core/store/recurrencerule.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <climits>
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

// Work left for walking rules, in units of about a microsecond of libical's
// time on a desktop machine. A walk stops when its budget runs out; the call
// that ran over is the last one.
class IcsWorkBudget
{
public:
    explicit IcsWorkBudget(qint64 units) : m_left(units) {}
    void spend(qint64 units) { m_left -= units; }
    bool exhausted() const { return m_left <= 0; }
    qint64 left() const { return m_left; }

private:
    qint64 m_left;
};

// What one rule of a series is, worked out once when its file is read, so
// that no query walks the rule from its start.
struct IcsRulePlan
{
    enum Kind {
        None,    // no instance beyond DTSTART: not a rule, or one that never matches
        Stepped, // every `step` seconds of wall-clock time (below a day, or whole days or weeks)
        Walked,  // walked with libical, from close to each window
        Cut,     // over the file's budget: not expanded at all
        Monthly, // every `step` months on the start's day and time (none in months without that day)
    };
    Kind kind = None;
    qint64 step = 0;
    // The rule's UNTIL as it stands (invalid when none).
    IcsTime until;
    qint64 count = 0; // COUNT; 0: none
    // Instances that start up to this wall-clock time are surely within
    // COUNT, without walking (LLONG_MAX: the count reaches past every year
    // libical walks); beyond it the count is walked once, when first asked.
    qint64 countSafeUntil = LLONG_MAX;
    // The wall-clock start of the count's last instance, when the count was
    // walked as the rule was planned (a count that ends within reach).
    bool countWalked = false;
    qint64 countEnd = LLONG_MAX;
    // For bounds on how many instances a stretch of time can hold.
    int frequency = 0;
    int interval = 1;
    qint64 perPeriodMax = 1;
    // At most about this many instances a day.
    double dailyRate = 0;
};

// Where a rule's last walks found nothing: no instance starts at a wall-clock
// time in [quietFrom, quietTo). Kept between queries, so that a sparse rule is
// not walked past the same empty years again.
struct IcsRuleCursor
{
    qint64 quietFrom = 0;
    qint64 quietTo = 0;
    // The count, once walked: the wall-clock start of its last instance;
    // or, when the walk ran out of work, how far it got and how many
    // instances it counted up to there.
    bool countWalked = false;
    bool countCut = false;
    qint64 countEnd = LLONG_MAX;
    qint64 countKnownTo = 0;
    qint64 countKnownInstances = 0;
};

// How a walk over a window ended.
enum class IcsWalkEnd {
    Complete,
    Capped,     // more instances than allowed
    OverBudget, // out of work
    CountCut,   // beyond where the count could be walked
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
    QList<QByteArray> ruleTexts; // the RRULE values (rulesOf() tells what they are)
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
    QList<IcsRulePlan> plans; // one per rule of the master, once planned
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
// Thread-safe, and calls run side by side: what libical shares between
// threads is guarded where it is touched (see icslibical.h).
class IcsAdapter
{
public:
    // False (with a reason) for text that is not an iCalendar file. Events
    // without UID or DTSTART are left out.
    static bool parse(const QByteArray &text, QList<IcsSeriesData> *out, QString *error);
    // What RRULE values say, for showing; an UNTIL in UTC stays in UTC.
    static QList<RecurrenceRule> rulesOf(const QList<QByteArray> &ruleTexts);

    // Work one count walk may take.
    static constexpr qint64 kCountWork = 100000;
    // Counts up to this many instances are walked as the rule is planned.
    static constexpr qint64 kPlannedCount = 2000;

    // Works out what the rule is (see IcsRulePlan), within the budget: a
    // rule that never matches is found without walking to libical's last
    // year. Plans of rules beyond the budget are Cut.
    static IcsRulePlan planRule(const QByteArray &rule, const IcsTime &start, IcsWorkBudget *budget);
    // Appends the wall-clock starts of the rule's instances from fromWall to
    // toWall (inclusive), at most maxInstances, ignoring UNTIL (left to the
    // caller) and honouring COUNT (walked once, within kCountWork, and kept
    // in the cursor).
    static IcsWalkEnd expandRule(const QByteArray &rule, const IcsTime &start, const IcsRulePlan &plan,
                                 IcsRuleCursor *cursor, qint64 fromWall, qint64 toWall, qint64 maxInstances,
                                 IcsWorkBudget *budget, QList<qint64> *walls);
    // How many instances start before wall; none when that takes more than
    // the budget.
    static std::optional<qint64> instancesBefore(const QByteArray &rule, const IcsTime &start,
                                                 const IcsRulePlan &plan, qint64 wall, IcsWorkBudget *budget);
    // The rule's UNTIL as it stands (invalid when none).
    static IcsTime ruleUntil(const QByteArray &rule);
    static int ruleCount(const QByteArray &rule);

    // Whether a VTIMEZONE of that zone can go into a file (libical's zone
    // table knows it). Every edit below adds the VTIMEZONE of each TZID its
    // events name, where the file has none and the table knows the zone.
    static bool describesZone(const QString &tzid);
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
