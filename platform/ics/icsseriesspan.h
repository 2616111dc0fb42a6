#pragma once

#include "platform/ics/icsadapter.h"

#include <climits>
#include <utility>

// Where the instances of a series can fall: from its first start to its last
// end, as wall-clock readings in no zone. An instant lies within a day of its
// wall-clock reading in any zone, so the span holds in whatever zone the
// store reads the series, and it can be kept with the parsed file. Open at an
// end that is not known without walking the rules: a rule without an end, or
// a count too long to be walked as the rule was planned. Exception dates only
// take instances away and never narrow it; overrides and extra dates widen it.
struct IcsSeriesSpan
{
    qint64 firstWall = LLONG_MIN;
    qint64 lastWall = LLONG_MAX;

    static IcsSeriesSpan of(const IcsSeriesData &series);
    // Whether an instance may overlap the instants from to to (inclusive).
    bool reaches(qint64 from, qint64 to) const;
    // The day (since the epoch) of a wall-clock reading, as an index of
    // spans keeps it in 32 bits: an open end at the end of what they hold.
    static qint64 dayOf(qint64 wall);
    // The days, kept so, that a span which reaches from to to meets.
    static std::pair<qint64, qint64> daysReaching(qint64 from, qint64 to);
    bool operator==(const IcsSeriesSpan &other) const = default;
};
