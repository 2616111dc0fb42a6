#include "core/dayquery/dayticks.h"

#include "core/checks/keyutil.h"

#include <algorithm>

DayTicks::DayTicks(const KeyTable &checks, const QDateTime &viewedDay) : m_day(viewedDay.toLocalTime().date())
{
    // "yyyyMMdd_" as the keys write it: ASCII digits, Gregorian.
    const QString prefix = m_day.toString(QStringLiteral("yyyyMMdd_"));
    for (auto it = checks.lowerBound(prefix); it != checks.end() && it.key().startsWith(prefix); ++it) {
        // A key that KeyUtil would not make never matches an event.
        const QString &key = it.key();
        if (!KeyUtil::isEventKey(key))
            continue;
        const int seconds = KeyUtil::datePartSeconds(key);
        m_ticked.push_back({key.mid(KeyUtil::kDatePartLength + 1), {seconds}});
    }
    std::sort(m_ticked.begin(), m_ticked.end(), [](const Ticked &a, const Ticked &b) { return a.part < b.part; });
    // One entry per part, holding the times of all its keys.
    std::vector<Ticked> merged;
    merged.reserve(m_ticked.size());
    for (Ticked &entry : m_ticked) {
        if (!merged.empty() && merged.back().part == entry.part)
            merged.back().seconds.append(entry.seconds.front());
        else
            merged.push_back(std::move(entry));
    }
    m_ticked = std::move(merged);
    if (!m_ticked.empty())
        m_dayStartSeconds = m_day.startOfDay().time().msecsSinceStartOfDay() / 1000;
}

bool DayTicks::isTicked(const CalendarEvent &event) const
{
    return !m_ticked.empty() && isTicked(event.eventIdentifier(), event.startDate());
}

bool DayTicks::isTicked(const EventOccurrence &occurrence) const
{
    return isTicked(occurrence.eventIdentifier, occurrence.startDate);
}

bool DayTicks::isTicked(const QString &identifier, const QDateTime &start) const
{
    if (m_ticked.empty())
        return false;
    const QStringView part = KeyUtil::identifierPartView(identifier);
    const auto it = std::lower_bound(m_ticked.begin(), m_ticked.end(), part,
                                     [](const Ticked &entry, QStringView value) { return entry.part < value; });
    return it != m_ticked.end() && it->part == part && it->seconds.contains(targetSeconds(start));
}

int DayTicks::targetSeconds(const QDateTime &start) const
{
    // The target date is the start when it falls on the day, else the day's 00:00.
    if (start.timeSpec() == Qt::LocalTime || !start.isValid())
        return start.date() == m_day ? start.time().msecsSinceStartOfDay() / 1000 : m_dayStartSeconds;
    return targetSecondsOfInstant(start);
}

int DayTicks::targetSecondsOfInstant(const QDateTime &start) const
{
    const Instants &day = instants();
    const qint64 startMSecs = start.toMSecsSinceEpoch();
    if (startMSecs < day.dayStart || startMSecs >= day.nextDayStart)
        return m_dayStartSeconds;
    if (day.uniformOffset)
        return m_dayStartSeconds + int((startMSecs - day.dayStart) / 1000);
    return start.toLocalTime().time().msecsSinceStartOfDay() / 1000;
}

const DayTicks::Instants &DayTicks::instants() const
{
    if (!m_instants) {
        const QDateTime dayStart = m_day.startOfDay();
        m_instants = Instants{dayStart.toMSecsSinceEpoch(), m_day.addDays(1).startOfDay().toMSecsSinceEpoch(),
                              dayStart.offsetFromUtc() == QDateTime(m_day, QTime(23, 59, 59)).offsetFromUtc()};
    }
    return *m_instants;
}
