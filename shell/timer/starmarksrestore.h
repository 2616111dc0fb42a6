#pragma once

#include "core/checks/checktables.h"

// The star table as it stood before a batch of moves, to put back when the
// moves' commit fails: the events stay where they were, so their stars must
// too. A failed commit rebuilds the wrapper from the saved tables, so the
// stars are put back on the wrapper in use at that moment.
class StarMarksRestore
{
public:
    explicit StarMarksRestore(KeyTable before) : m_before(std::move(before)) {}

    // after: the star table as the moves left it. Stars the moves added go,
    // stars they removed or changed come back; the tables are saved.
    void restore(const KeyTable &after) const;

private:
    KeyTable m_before;
};
