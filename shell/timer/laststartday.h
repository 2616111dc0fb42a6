#pragma once

// The day whose change of date was handled last, as a day text in the
// settings: "USERDEF_LASTSTART", or "USERDEF_LASTSTART_BF" while a background
// fetch runs, so that a day first seen by a fetch is handled again in the
// first ordinary run of that day.
class LastStartDay
{
public:
    // True when the stored day is not today, or nothing is stored.
    static bool isDiffLastStart();
    // Stores today.
    static void setLastStart();
};
