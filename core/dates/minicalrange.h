#pragma once

// The run of whole weeks that the mini calendar shows, starting with the
// current week, as day offsets from today. It bounds the title search, the
// expiry of stars and the mark recount long before any calendar is on screen.
class MiniCalRange
{
public:
    static constexpr int kMinWeeks = 1;
    static constexpr int kMaxWeeks = 8;

    // Offsets of this week's Sunday and Monday (a week from Monday to Sunday).
    static int getThisSunday();
    static int getThisMonday();

    // weekStart: 0 weeks begin on Sunday, anything else on Monday.
    static int getStartWeekOffset(int weekStart);
    // One day before the first cell.
    static int minOffset(int weekStart);
    // The last cell shown, for weeks (1 to 8) weeks.
    static int maxOffset(int weekStart, int weeks);

    // Whether the weeks begin on Sunday (the setting is 0), else on Monday.
    static bool weeksFromSunday();
    // The number of weeks shown, from the setting: 1 to 8, whatever is stored.
    static int numberOfWeeks();

    // The same, read from the settings at each call, so a change of the week
    // start or of the number of weeks shows in the next answer. A stored
    // number of weeks outside 1 to 8 counts as the nearer end.
    static int getStartWeekOffset();
    static int minOffset();
    static int maxOffset();
};
