#pragma once

#include <QtGlobal>

// Which of a day list's two sections holds the all-day events and which the
// timed ones (ROW_ALLDAY, ROW_NO_ALLDAY), from USERDEF_ALLDAYUNDER.
struct DaySections
{
    static constexpr int kSectionCount = 2;

    int ROW_ALLDAY = 0;
    int ROW_NO_ALLDAY = 1;

    // 1 puts the timed events first; every other value the all-day events.
    // (Read as |n| and |n - 1| other values would name a third section that
    // the table does not have, and its events would never show.)
    static DaySections fromAlldayUnder(qint64 alldayUnder)
    {
        return alldayUnder == 1 ? DaySections{1, 0} : DaySections{0, 1};
    }
    // From the current setting.
    static DaySections current();

    bool operator==(const DaySections &) const = default;
};
