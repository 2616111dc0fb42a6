#pragma once

#include "platform/ics/icsstoredseries.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>
#include <utility>

// The local days on which the instances of a file's series fall, over the
// years around now, kept in the cache of parsed files beside the file's row,
// so that a question about a few days takes in only the files with instances
// on them, not every file whose series span those days (a weekly series of
// years spans every day). Worked out by the expansion the queries use, in the
// process's zone (the days of another zone tell nothing), each instance an
// hour wider at both ends; none when an expansion was cut (the span alone
// tells then). Bytes with a frame of their own: damaged ones tell nothing.
class IcsInstanceDays
{
public:
    // The days of the derived series of one file, around the instant now.
    static QByteArray of(const QList<std::shared_ptr<IcsStoredSeries>> &series, qint64 now);

    // What a question about the instants from to to compares the days
    // with: the local days it covers, in the zone of this process.
    struct Asked
    {
        QByteArray zone;
        qint64 firstDay;
        qint64 lastDay;
    };
    static Asked asked(qint64 from, qint64 to);
    // Whether an instance of the file may meet the days asked; unknown when
    // the days do not tell (none, damaged, of another zone, or not those).
    enum class Reach { No, Yes, Unknown };
    static Reach mayReach(QByteArrayView days, const Asked &asked);
};
