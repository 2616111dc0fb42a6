#pragma once

#include <QString>

// Texts and values of the postpone target codes stored in the settings: day
// codes, times of day and durations in half-hour steps.
class UtilZurasiStrChange
{
public:
    static QString day(int code);
    // Half-hours after midnight as "HH:mm" (15 gives 07:30).
    static QString timezone(int halfHours);
    // A duration of half-hours: "now", "30min", or hours.
    static QString time(int halfHours);

    static int dayValue(int code) { return code; }
    static int timezoneValue(int halfHours) { return halfHours * 30; }
    static int timeValue(int halfHours) { return halfHours * 30; }
};
