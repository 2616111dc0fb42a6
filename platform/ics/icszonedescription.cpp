#include "platform/ics/icszonedescription.h"

#include "core/foundation/clock.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <algorithm>

namespace {

// The rules looked at run this many years past the later of the first year
// and now: a rule that still holds then holds on.
constexpr int kYearsAhead = 10;

// One change of the zone's offset (or of its name).
struct Change
{
    QDateTime atUtc;
    int from = 0; // seconds east of UTC, before
    int to = 0;   // and after
    bool daylight = false;
    QString name;

    // The wall time it happens at, on the clock before it.
    QDateTime onset() const { return atUtc.addSecs(from); }
};

QByteArray wallText(const QDateTime &wall)
{
    return wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
}

QByteArray offsetText(int seconds)
{
    const char sign = seconds < 0 ? '-' : '+';
    seconds = std::abs(seconds);
    QByteArray text = sign + QByteArray::number(seconds / 3600).rightJustified(2, '0')
        + QByteArray::number(seconds / 60 % 60).rightJustified(2, '0');
    if (seconds % 60 != 0)
        text += QByteArray::number(seconds % 60).rightJustified(2, '0');
    return text;
}

// The weekday of its month a day is, as a yearly rule names it: "-1SU" for
// the last Sunday, "2SU" for the second.
QByteArray weekdayOfMonth(const QDate &day)
{
    static const char *const names[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const QByteArray weekday = names[day.dayOfWeek() - 1];
    if (day.day() + 7 > day.daysInMonth())
        return "-1" + weekday;
    return QByteArray::number((day.day() - 1) / 7 + 1) + weekday;
}

// Changes of one kind in years one after the other, at one time of day in
// one month.
struct Run
{
    QList<Change> changes;

    bool continues(const Change &change) const
    {
        const Change &last = changes.constLast();
        return last.daylight == change.daylight && last.from == change.from && last.to == change.to
            && last.name == change.name && last.onset().date().year() + 1 == change.onset().date().year()
            && last.onset().date().month() == change.onset().date().month()
            && last.onset().time() == change.onset().time();
    }
};

// The yearly rule all changes of a run follow; empty when they follow none.
QByteArray yearlyRule(const Run &run)
{
    if (run.changes.size() < 2)
        return {};
    const QDate first = run.changes.constFirst().onset().date();
    bool sameWeekday = true;
    bool sameDay = true;
    for (const Change &change : run.changes) {
        const QDate day = change.onset().date();
        sameWeekday = sameWeekday && weekdayOfMonth(day) == weekdayOfMonth(first);
        sameDay = sameDay && day.day() == first.day();
    }
    const QByteArray month = "FREQ=YEARLY;BYMONTH=" + QByteArray::number(first.month());
    if (sameWeekday)
        return month + ";BYDAY=" + weekdayOfMonth(first);
    if (sameDay)
        return month + ";BYMONTHDAY=" + QByteArray::number(first.day());
    return {};
}

QByteArray observance(const Change &first, const QByteArray &rest)
{
    const QByteArray kind = first.daylight ? "DAYLIGHT" : "STANDARD";
    QByteArray text = "BEGIN:" + kind + "\r\n";
    if (!first.name.isEmpty())
        text += "TZNAME:" + first.name.toUtf8() + "\r\n";
    text += "TZOFFSETFROM:" + offsetText(first.from) + "\r\nTZOFFSETTO:" + offsetText(first.to) + "\r\nDTSTART:"
        + wallText(first.onset()) + "\r\n" + rest;
    return text + "END:" + kind + "\r\n";
}

} // namespace

QByteArray IcsZoneDescription::of(const QString &tzid, int firstYear)
{
    const QByteArray id = tzid.toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        return {};
    const QTimeZone zone(id);
    if (!zone.isValid())
        return {};
    firstYear = std::clamp(firstYear, 2, 9000);
    const int lastYear =
        std::max(firstYear, QDateTime::fromMSecsSinceEpoch(Clock::nowMSecsSinceEpoch(), QTimeZone::utc()).date().year())
        + kYearsAhead;
    // From a year before, so that the rules in force when the first year
    // begins have their onset in the description.
    const QDateTime from(QDate(firstYear - 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(lastYear + 1, 1, 1), QTime(0, 0), QTimeZone::utc());
    QList<Change> changes;
    for (const QTimeZone::OffsetData &data : zone.transitions(from, to)) {
        Change change;
        change.atUtc = data.atUtc.toUTC();
        change.from = changes.isEmpty() ? zone.offsetFromUtc(change.atUtc.addSecs(-1)) : changes.constLast().to;
        change.to = data.offsetFromUtc;
        change.daylight = data.daylightTimeOffset != 0;
        change.name = data.abbreviation;
        changes.append(change);
    }
    QByteArray text = "BEGIN:VTIMEZONE\r\nTZID:" + id + "\r\n";
    // No change from the start of the first year before the first listed:
    // what holds then, from then.
    const QDateTime firstYearBegins(QDate(firstYear, 1, 1), QTime(0, 0), QTimeZone::utc());
    if (changes.isEmpty() || changes.constFirst().atUtc > firstYearBegins) {
        Change holding;
        holding.atUtc = from;
        holding.from = holding.to = zone.offsetFromUtc(from);
        holding.daylight = zone.isDaylightTime(from);
        holding.name = zone.abbreviation(from);
        text += observance(holding, {});
    }
    // The changes in runs of years one after the other, each run one
    // observance with its yearly rule, until its last change unless it
    // holds on past the years looked at.
    QList<Run> runs;
    for (const Change &change : std::as_const(changes)) {
        auto run = std::find_if(runs.begin(), runs.end(), [&](const Run &r) { return r.continues(change); });
        if (run == runs.end())
            runs.append(Run{{change}});
        else
            run->changes.append(change);
    }
    for (const Run &run : std::as_const(runs)) {
        const QByteArray rule = yearlyRule(run);
        QByteArray rest;
        if (!rule.isEmpty()) {
            const Change &last = run.changes.constLast();
            rest = "RRULE:" + rule;
            if (last.onset().date().year() < lastYear)
                rest += ";UNTIL=" + wallText(last.atUtc) + 'Z';
            rest += "\r\n";
        } else {
            for (qsizetype i = 1; i < run.changes.size(); ++i)
                rest += "RDATE:" + wallText(run.changes[i].onset()) + "\r\n";
        }
        text += observance(run.changes.constFirst(), rest);
    }
    return text + "END:VTIMEZONE\r\n";
}
