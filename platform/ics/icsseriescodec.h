#pragma once

#include "platform/ics/icscalendarfile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// What parsing and planning made of one calendar file (its series, or why it
// is skipped, and its warning; not its text) as bytes, for the cache of
// parsed files. The bytes carry a format mark and a checksum: bytes that were
// damaged, cut short or written by another format decode to nothing.
class IcsSeriesCodec
{
public:
    static QByteArray encode(const IcsCalendarFile &file);
    // Reads the bytes where they lie: nothing of them is copied but what it keeps.
    static std::optional<IcsCalendarFile> decode(QByteArrayView bytes);
};
