#pragma once

#include "core/store/calendarevent.h"
#include "platform/ics/icsadapter.h"
#include "platform/ics/icsoccurrencekeys.h"
#include "platform/ics/icsseriesspan.h"

#include <QDateTime>
#include <QTimeZone>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

// Every VEVENT of one UID in one calendar file of IcsFolderStore, with what
// is derived from it for the process's current zone.
struct IcsStoredSeries
{
    QString key;
    QString calendarIdentifier;
    QString uid;
    QString path;
    IcsSeriesData data;
    quint64 revision = 0;
    IcsSeriesSpan span;

    // Where its calendar stands in folders (-1: gone); the folders never
    // change without every series being derived again.
    int folderIndex = -1;
    bool recurring = false;
    bool allDay = false;
    QTimeZone zone;
    qint64 startInstant = 0;
    qint64 length = 0;       // exact seconds (timed)
    int nominalDays = 0;     // calendar days (DURATION, all-day length)
    qint64 maxLength = 0;    // bound on one instance's length
    qint64 untilInstant = LLONG_MAX;
    // The zone its rules are walked in never changes its offset (UTC): a
    // walk in steps needs no margin around the window.
    bool fixedOffset = false;
    IcsOccurrenceKeys exceptions;             // instants, or julian days for all-day
    IcsOccurrenceIndex overrideByOccurrence;  // same keys
    std::vector<std::pair<qint64, qint64>> overrideTimes;
    // An event that does not repeat: its instance, unless an exception
    // date or an override takes it.
    bool singleShown = false;
    std::pair<qint64, qint64> singleTimes;
    // The series', then each override's; made when first handed out
    // (most series never are), so under the store's lock.
    mutable std::vector<CalendarEvent> templates;
    // Where the walks of each rule found nothing (wall-clock times, so
    // they outlive a change of zone).
    mutable std::vector<IcsRuleCursor> cursors;
    // About how many instances a day its rules make: a file's rare
    // events are expanded before its frequent ones, so that a flood cut
    // by the file's budget takes nothing else with it.
    double dailyRate = 0;

    // Works out what is derived above from the data, for the process's
    // current zone; its calendar stands at folderAt in the store's folders.
    void derive(int folderAt);
    // Start and end instants of one instance starting at instant.
    static std::pair<qint64, qint64> instanceTimes(bool allDay, const QTimeZone &zone, qint64 instant, qint64 length,
                                                   int nominalDays);

    // Its key of the occurrence starting at instant: the instant, or the
    // julian day for all-day events.
    qint64 occurrenceKey(qint64 instant) const
    {
        return allDay ? QDateTime::fromSecsSinceEpoch(instant).date().toJulianDay() : instant;
    }
};

// A series in the store's index: its event key, where its instances can
// fall, how often they come (a file's rare series are expanded first), and
// its contents. The files a start takes from the cache of parsed files are
// only those a question needs: a query the files that reach the days it
// builds, an edit the file it changes; most files of a big calendar never
// are.
struct IcsSeriesSlot
{
    QString key;
    IcsSeriesSpan span;
    double dailyRate = 0;
    std::shared_ptr<IcsStoredSeries> series;
};
