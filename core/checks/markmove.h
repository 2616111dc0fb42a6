#pragma once

#include "core/checks/checktables.h"

#include <QString>

#include <vector>

// The star and tick of one occurrence carried from its old start to its new
// one when the occurrence moves, and the way back.
//
// The keys are given once. apply() reads what the tables hold under the old
// keys and writes the move in one step, remembering every value it replaced;
// undo() puts back exactly what stood before, also into tables that were
// reloaded in between (a failed commit rebuilds the wrapper).
class MarkMove
{
public:
    // Whether the tick follows: always, or only with a star (moves by whole days).
    enum class Tick { Follows, FollowsStarredOnly };

    // The keys of an occurrence at its start: the EventKey of star and tick,
    // and the OldEventKey of its day, where older star counts are kept.
    struct Keys
    {
        QString event;
        QString day;
    };

    MarkMove() = default; // moves nothing
    MarkMove(Keys from, Keys to, Tick tick, bool countsDayStar);

    // Moves the marks; true when there was a mark to move. The star moves
    // as "*" (its day count, when counted, one higher on the new day).
    bool apply(CheckTables &tables);
    void undo(CheckTables &tables) const;
    bool moved() const { return !m_before.empty(); }

private:
    Keys m_from;
    Keys m_to;
    Tick m_tick = Tick::Follows;
    bool m_countsDayStar = false;
    std::vector<CheckTables::Entry> m_before; // in the order written
};
