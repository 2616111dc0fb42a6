#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

// Bytes the cache of parsed files keeps: numbers in the machine's order (the
// cache never leaves the machine), texts as UTF-16 with their length, and a
// frame of a mark, a format number and a checksum, so that bytes that were
// damaged, cut short or written in another format read as nothing.
namespace IcsBytes {

quint64 checksum(const char *data, qsizetype size);
// The payload in its frame.
QByteArray framed(const char (&mark)[4], quint32 format, const QByteArray &payload);
// The payload of framed bytes (pointing into them); none when the mark, the
// format or the checksum is not the one expected.
std::optional<std::pair<const char *, qsizetype>> payload(QByteArrayView bytes, const char (&mark)[4],
                                                          quint32 format);

class Writer
{
public:
    QByteArray bytes;

    template <typename T>
    void number(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void flag(bool value) { number<quint8>(value ? 1 : 0); }
    void text(const QString &value)
    {
        number<quint32>(quint32(value.size()));
        bytes.append(reinterpret_cast<const char *>(value.constData()), value.size() * qsizetype(sizeof(QChar)));
    }
    void raw(const QByteArray &value)
    {
        number<quint32>(quint32(value.size()));
        bytes.append(value);
    }
};

// Reads what Writer wrote; any read beyond the end, or a count that the
// remaining bytes cannot hold, fails the whole reading.
class Reader
{
public:
    Reader(const char *data, qsizetype size) : m_data(data), m_left(size) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_left == 0; }
    void fail() { m_failed = true; }

    template <typename T>
    T number()
    {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        if (const char *at = take(sizeof value))
            std::memcpy(&value, at, sizeof value);
        return value;
    }
    bool flag() { return number<quint8>() != 0; }
    // A count of items of at least itemSize bytes each.
    qsizetype count(qsizetype itemSize)
    {
        const quint32 n = number<quint32>();
        if (qsizetype(n) * itemSize > m_left) {
            m_failed = true;
            return 0;
        }
        return qsizetype(n);
    }
    QString text() { return textLike(QString()); }
    // The text, sharing the memory of same when it holds the very text.
    QString textLike(const QString &same)
    {
        const auto [at, n] = textUnits();
        if (n == 0)
            return {};
        if (n == same.size() && std::memcmp(at, same.constData(), size_t(n) * sizeof(QChar)) == 0)
            return same;
        QString value(n, Qt::Uninitialized);
        std::memcpy(value.data(), at, size_t(n) * sizeof(QChar));
        return value;
    }
    // Where a text's UTF-16 units are, and how many (none when it failed).
    std::pair<const char *, qsizetype> textUnits()
    {
        const qsizetype n = count(sizeof(QChar));
        const char *at = n > 0 ? take(n * qsizetype(sizeof(QChar))) : nullptr;
        return {at, at ? n : 0};
    }
    QByteArray raw()
    {
        const auto [at, n] = rawView();
        return at ? QByteArray(at, n) : QByteArray();
    }
    // Where raw bytes are, and how many (none when it failed).
    std::pair<const char *, qsizetype> rawView()
    {
        const qsizetype n = count(1);
        const char *at = n > 0 ? take(n) : nullptr;
        return {at, at ? n : 0};
    }

private:
    // Where the next size bytes are; null (and failed) when they are not there.
    const char *take(qsizetype size)
    {
        if (m_failed || size < 0 || size > m_left) {
            m_failed = true;
            return nullptr;
        }
        const char *at = m_data;
        m_data += size;
        m_left -= size;
        return at;
    }

    const char *m_data;
    qsizetype m_left;
    bool m_failed = false;
};

} // namespace IcsBytes
