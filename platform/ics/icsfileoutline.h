#pragma once

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsseriesspan.h"

#include <functional>

// What the store's index keeps of a series without its contents: its UID,
// where its instances can fall, and about how many a day its rules make.
struct IcsSeriesOutline
{
    QString uid;
    IcsSeriesSpan span;
    double dailyRate = 0;

    static IcsSeriesOutline of(const IcsSeriesData &series);
};

// What a start needs of a parsed calendar file to index it without decoding
// its series: why it is skipped or what of it was cut, and the outline of
// each series. Kept beside the file's series in the cache of parsed files,
// as bytes that read as nothing when damaged or of another format.
struct IcsFileOutline
{
    QString error;
    QString warning;
    QList<IcsSeriesOutline> series;

    static IcsFileOutline of(const IcsCalendarFile &file);
    QByteArray encode() const;
    // Reads what encode() wrote: the texts, and each series in turn (its
    // UID as it lies in the bytes, valid during the call), so that a reader
    // makes of it only what it keeps. False when the bytes do not read (and
    // what was handed on so far is to be dropped).
    using EachSeries = std::function<void(QStringView uid, const IcsSeriesSpan &span, double dailyRate)>;
    static bool decode(const QByteArray &bytes, QString *error, QString *warning, const EachSeries &each);
};
