#pragma once

#include <QString>
#include <QtGlobal>

// The quick bar's three bands of five whole hours: slots 3, 4 and 5 (morning,
// noon, evening) start at the hours stored in USERDEF_QUICKBAR_START1 to 3.
// Read afresh at every use, so a change in the settings shows at once.
class QuickBarBand
{
public:
    static constexpr int kHours = 5;
    static constexpr int kFirstSlot = 3;
    static constexpr int kLastSlot = 5;

    static bool isBandSlot(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
    // The key of a band slot's first hour; empty for other slots.
    static QString firstHourKey(int slot);
    // The stored first hour of a band slot (0 when unset); 0 for other slots.
    static qint64 firstHour(int slot);
    // The hour of a band slot's index-th button (from 1).
    static qint64 hourAt(int slot, int index) { return firstHour(slot) + index - 1; }
};
