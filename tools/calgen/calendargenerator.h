#pragma once

#include <QString>

// Writes a deterministic test calendar tree for benchmarks and comparisons:
// four calendar folders under root holding eventCount .ics files,
// recurringPercent of them repeating series (daily, weekly, monthly; ended by COUNT, UNTIL or
// not at all; with exception dates and overrides), in several zones, some
// all-day. The same seed always gives the same files.
class CalendarGenerator
{
public:
    static bool generate(const QString &root, int eventCount = 10000, quint32 seed = 1, QString *error = nullptr,
                         int recurringPercent = 10);
};
