#include "platform/ics/icsbytes.h"

namespace {

constexpr qsizetype kHeaderSize = 4 + 4 + 8;

} // namespace

quint64 IcsBytes::checksum(const char *data, qsizetype size)
{
    // Eight bytes a step, each step mixed in by a multiplication: enough to
    // tell damaged bytes, cheap for records read by the thousand.
    constexpr quint64 kPrime = 0x9E3779B97F4A7C15ULL;
    quint64 hash = quint64(size) * kPrime;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    quint64 tail = 0;
    std::memcpy(&tail, data + i, size_t(size - i));
    hash = (hash ^ tail) * kPrime;
    return hash ^ (hash >> 32);
}

QByteArray IcsBytes::framed(const char (&mark)[4], quint32 format, const QByteArray &payload)
{
    Writer out;
    out.bytes.reserve(kHeaderSize + payload.size());
    out.bytes.append(mark, sizeof mark);
    out.number<quint32>(format);
    out.number<quint64>(checksum(payload.constData(), payload.size()));
    out.bytes.append(payload);
    return out.bytes;
}

std::optional<std::pair<const char *, qsizetype>> IcsBytes::payload(QByteArrayView bytes, const char (&mark)[4],
                                                                    quint32 format)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), mark, sizeof mark) != 0)
        return std::nullopt;
    Reader header(bytes.data() + sizeof mark, kHeaderSize - qsizetype(sizeof mark));
    const char *data = bytes.data() + kHeaderSize;
    const qsizetype size = bytes.size() - kHeaderSize;
    if (header.number<quint32>() != format || header.number<quint64>() != checksum(data, size))
        return std::nullopt;
    return std::make_pair(data, size);
}
