#include "platform/ics/icsseriescut.h"

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventchanges.h"
#include "platform/ics/icstimerules.h"

#include <QDateTime>

namespace {
constexpr qint64 kDay = 86400;
} // namespace

IcsSeriesCut::IcsSeriesCut(const IcsStoredSeries &series, qint64 occurrence)
    : m_series(series), m_occurrence(occurrence)
{
}

IcsTime IcsSeriesCut::recurrenceId() const
{
    return IcsEventChanges::timeFor(QDateTime::fromSecsSinceEpoch(m_occurrence), m_series.data.master.start);
}

IcsTime IcsSeriesCut::untilBefore() const
{
    const IcsTime at = recurrenceId();
    if (at.isDate())
        return IcsTime::fromWall(IcsTime::Date, at.wall - kDay);
    if (at.kind == IcsTime::Floating)
        return IcsTime::fromWall(IcsTime::Floating, at.wall - 1);
    return IcsTime::fromWall(IcsTime::Utc, m_occurrence - 1);
}

std::optional<qint64> IcsSeriesCut::instancesBefore() const
{
    const IcsComponentData &m = m_series.data.master;
    if (m.ruleTexts.isEmpty())
        return 0;
    const qint64 wall =
        IcsTimeRules::wallOf(m_occurrence, m_series.allDay ? IcsTimeRules::localZone() : m_series.zone);
    IcsWorkBudget budget(IcsCalendarFile::kSeriesWork);
    return IcsAdapter::instancesBefore(m.ruleTexts.constFirst(), m.start, m_series.data.plans.value(0), wall, &budget);
}

QStringList IcsSeriesCut::overridesFrom() const
{
    QStringList texts;
    for (const IcsComponentData &o : m_series.data.overrides) {
        if (IcsTimeRules::instantOf(o.recurrenceId) >= m_occurrence)
            texts.append(o.recurrenceIdText);
    }
    return texts;
}
