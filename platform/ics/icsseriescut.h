#pragma once

#include "platform/ics/icsadapter.h"
#include "platform/ics/icsstoredseries.h"

#include <QStringList>

#include <optional>

// An occurrence of a stored series as the place where a save or a removal
// cuts the series: the RECURRENCE-ID that names it, the UNTIL that ends the
// series before it, the instances before it, and the overrides from it on.
class IcsSeriesCut
{
public:
    IcsSeriesCut(const IcsStoredSeries &series, qint64 occurrence);

    // In the form of the series' start.
    IcsTime recurrenceId() const;
    // The last moment before the occurrence, in the form UNTIL takes for the
    // series' start: a date, a floating time, or UTC.
    IcsTime untilBefore() const;
    // None when the rule is too long to walk that far.
    std::optional<qint64> instancesBefore() const;
    // The RECURRENCE-ID texts of the overrides at or after the occurrence.
    QStringList overridesFrom() const;

private:
    const IcsStoredSeries &m_series;
    qint64 m_occurrence;
};
