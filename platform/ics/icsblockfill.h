#pragma once

// What the fills of a block of occurrences share: the order of occurrences,
// and the rule cursors of series saved so that a fill can be undone.

#include "platform/ics/icsoccurrenceblocks.h"
#include "platform/ics/icsstoredseries.h"

#include <vector>

namespace IcsBlockFill {

inline bool startsBefore(const IcsOccurrence &a, const IcsOccurrence &b)
{
    return a.start < b.start;
}

// Where the rules' walks of series stood, put back when a fill is undone.
class SavedCursors
{
public:
    explicit SavedCursors(const QList<const IcsStoredSeries *> &series)
        : m_series(series), m_cursors(size_t(series.size()))
    {
    }
    // Those of series [first, last); runs apart may be saved side by side.
    void save(qsizetype first, qsizetype last)
    {
        for (qsizetype i = first; i < last; ++i)
            m_cursors[size_t(i)] = m_series[i]->cursors;
    }
    void restore()
    {
        for (qsizetype i = 0; i < m_series.size(); ++i)
            m_series[i]->cursors = std::move(m_cursors[size_t(i)]);
    }

private:
    const QList<const IcsStoredSeries *> &m_series;
    std::vector<std::vector<IcsRuleCursor>> m_cursors;
};

} // namespace IcsBlockFill
