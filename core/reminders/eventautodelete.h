#pragma once

#include <QtGlobal>

class EventReminderHost;

// Deletes old events of the calendar chosen under
// "USERDEF_SETTINGS_AUTODEL_CALENDAR" (standard user defaults): occurrences
// that ended more than 9 days ago and started less than 90 days ago, at most
// 20 per run; the rest wait for the next run.
//
// The user did not ask for this work, so it never speaks to the user: a
// calendar that takes no changes is left alone, a refused removal is skipped
// (one warning in the log per run), no occurrence is tried twice in a run,
// and a run gives up after 20 refusals.
class EventAutoDelete
{
public:
    static constexpr qint64 kOldestSeconds = 7776000; // 90 days
    static constexpr qint64 kNewestSeconds = 777600;  // 9 days
    static constexpr int kMaxPerRun = 20;

    explicit EventAutoDelete(EventReminderHost &host);

    // Returns how many occurrences were removed.
    int execAutodel();

private:
    EventReminderHost &m_host;
};
