#pragma once

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsseriesspan.h"


// What the store's index keeps of a series without its contents: its UID,
// where its instances can fall, and about how many a day its rules make.
struct IcsSeriesOutline
{
    QString uid;
    IcsSeriesSpan span;
    double dailyRate = 0;

    static IcsSeriesOutline of(const IcsSeriesData &series);
};

// What the cache of parsed files keeps beside a file's series for its
// indexes: why it is skipped or what of it was cut, and the outline of each
// series.
struct IcsFileOutline
{
    QString error;
    QString warning;
    QList<IcsSeriesOutline> series;

    static IcsFileOutline of(const IcsCalendarFile &file);
};
