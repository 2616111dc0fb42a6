#pragma once

#include "core/checks/checktables.h"
#include "core/store/calendarevent.h"
#include "core/store/eventoccurrence.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <vector>

// The ticks of one viewed day, answering as the event's key for that day
// (KeyUtil) would. Every tick key of an occurrence viewed on a day begins
// with that day's text (its target date is the start on that day or the
// day's 00:00), so the day's ticks are one range of the sorted table. An
// event is looked up by its identifier part and the wall time of its target
// date, without making its key: the loader and the mark counter ask this for
// every event of every day they count.
class DayTicks
{
public:
    DayTicks(const KeyTable &checks, const QDateTime &viewedDay);

    bool isTicked(const CalendarEvent &event) const;
    bool isTicked(const EventOccurrence &occurrence) const;

private:
    bool isTicked(const QString &identifier, const QDateTime &start) const;
    // Seconds after midnight, on the wall clock, of the event's target date.
    int targetSeconds(const QDateTime &start) const;
    int targetSecondsOfInstant(const QDateTime &start) const;

    QDate m_day;
    int m_dayStartSeconds = 0; // 0 unless the day's midnight was skipped
    // The identifier parts ticked on the day, sorted, each with the wall
    // times (seconds after midnight) of its keys. A day holds few ticks: a
    // binary search over views needs neither a copy nor a hash per event.
    struct Ticked
    {
        QString part;
        QVarLengthArray<int, 2> seconds;
    };
    std::vector<Ticked> m_ticked;

    // A start in local time carries its wall time; only a start in another
    // zone needs the day's instants. Each conversion of a local time asks
    // the C library, which may look at the zone file each time, so they are
    // made once, when first needed.
    struct Instants
    {
        qint64 dayStart = 0;
        qint64 nextDayStart = 0;
        bool uniformOffset = false; // no offset change within the day
    };
    const Instants &instants() const;
    mutable std::optional<Instants> m_instants;
};
