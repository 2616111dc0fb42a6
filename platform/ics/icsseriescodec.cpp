#include "platform/ics/icsseriescodec.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

constexpr char kMark[4] = {'P', 'L', 'V', 'S'};
constexpr quint32 kFormat = 2;
constexpr qsizetype kHeaderSize = 4 + 4 + 8;

quint64 checksum(const char *data, qsizetype size)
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
    void dateTime(const QDateTime &value)
    {
        if (!value.isValid()) {
            number<quint8>(0);
        } else if (value.timeSpec() == Qt::UTC) {
            number<quint8>(1);
            number<qint64>(value.toMSecsSinceEpoch());
        } else {
            // A wall-clock reading: it means the same wall clock in any zone.
            number<quint8>(2);
            number<qint64>(value.date().toJulianDay());
            number<qint32>(value.time().msecsSinceStartOfDay());
        }
    }
    void time(const IcsTime &value)
    {
        number<quint8>(quint8(value.kind));
        number<qint64>(value.wall);
        text(value.tzid);
    }
    void component(const IcsComponentData &c)
    {
        text(c.uid);
        time(c.recurrenceId);
        text(c.recurrenceIdText);
        text(c.summary);
        text(c.description);
        text(c.location);
        text(c.url);
        time(c.start);
        time(c.end);
        flag(c.duration.valid);
        number<qint32>(c.duration.days);
        number<qint64>(c.duration.seconds);
        flag(c.transparent);
        flag(c.hasAttendees);
        number<quint32>(quint32(c.alarms.size()));
        for (const EventAlarm &alarm : c.alarms) {
            dateTime(alarm.absoluteDate());
            number<double>(alarm.relativeOffset());
        }
        number<quint32>(quint32(c.ruleTexts.size()));
        for (const QByteArray &t : c.ruleTexts)
            raw(t);
        number<quint32>(quint32(c.exceptionDates.size()));
        for (const IcsTime &t : c.exceptionDates)
            time(t);
        number<quint32>(quint32(c.extraDates.size()));
        for (const IcsTime &t : c.extraDates)
            time(t);
    }
    void plan(const IcsRulePlan &p)
    {
        number<quint8>(quint8(p.kind));
        number<qint64>(p.step);
        time(p.until);
        number<qint64>(p.count);
        number<qint64>(p.countSafeUntil);
        flag(p.countWalked);
        number<qint64>(p.countEnd);
        number<qint32>(p.frequency);
        number<qint32>(p.interval);
        number<qint64>(p.perPeriodMax);
        number<double>(p.dailyRate);
    }
};

// Reads what Writer wrote; any read beyond the end, or a count that the
// remaining bytes cannot hold, fails the whole decoding.
class Reader
{
public:
    Reader(const char *data, qsizetype size) : m_data(data), m_left(size) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_left == 0; }

    template <typename T>
    T number()
    {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        if (!take(sizeof value))
            return value;
        std::memcpy(&value, m_data - sizeof value, sizeof value);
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
        const qsizetype n = count(sizeof(QChar));
        const qsizetype bytes = n * qsizetype(sizeof(QChar));
        if (n == 0 || !take(bytes))
            return {};
        if (n == same.size() && std::memcmp(m_data - bytes, same.constData(), size_t(bytes)) == 0)
            return same;
        QString value(n, Qt::Uninitialized);
        std::memcpy(value.data(), m_data - bytes, size_t(bytes));
        return value;
    }
    QByteArray raw()
    {
        const qsizetype n = count(1);
        if (n == 0 || !take(n))
            return {};
        return QByteArray(m_data - n, n);
    }
    QDateTime dateTime()
    {
        switch (number<quint8>()) {
        case 0:
            return {};
        case 1:
            return QDateTime::fromMSecsSinceEpoch(number<qint64>(), Qt::UTC);
        case 2: {
            const QDate date = QDate::fromJulianDay(number<qint64>());
            const QTime time = QTime::fromMSecsSinceStartOfDay(number<qint32>());
            return QDateTime(date, time);
        }
        default:
            m_failed = true;
            return {};
        }
    }
    IcsTime time()
    {
        const quint8 kind = number<quint8>();
        if (kind > IcsTime::Date)
            m_failed = true;
        IcsTime value;
        value.kind = IcsTime::Kind(kind);
        value.wall = number<qint64>();
        const qsizetype n = count(sizeof(QChar));
        const qsizetype bytes = n * qsizetype(sizeof(QChar));
        if (n == 0 || !take(bytes))
            return value;
        value.tzid = zoneName(m_data - bytes, n);
        return value;
    }
    // A component whose UID mostly is its series': that text is shared.
    IcsComponentData component(const QString &seriesUid)
    {
        IcsComponentData c;
        c.uid = textLike(seriesUid);
        c.recurrenceId = time();
        c.recurrenceIdText = text();
        c.summary = text();
        c.description = text();
        c.location = text();
        c.url = text();
        c.start = time();
        c.end = time();
        c.duration.valid = flag();
        c.duration.days = number<qint32>();
        c.duration.seconds = number<qint64>();
        c.transparent = flag();
        c.hasAttendees = flag();
        const qsizetype alarms = count(9);
        c.alarms.reserve(alarms);
        for (qsizetype i = 0; i < alarms && !m_failed; ++i) {
            const QDateTime at = dateTime();
            const double offset = number<double>();
            c.alarms.append(at.isValid() ? EventAlarm::alarmWithAbsoluteDate(at)
                                         : EventAlarm::alarmWithRelativeOffset(offset));
        }
        const qsizetype rules = count(4);
        c.ruleTexts.reserve(rules);
        for (qsizetype i = 0; i < rules && !m_failed; ++i)
            c.ruleTexts.append(raw());
        const qsizetype exceptions = count(13);
        c.exceptionDates.reserve(exceptions);
        for (qsizetype i = 0; i < exceptions && !m_failed; ++i)
            c.exceptionDates.append(time());
        const qsizetype extras = count(13);
        c.extraDates.reserve(extras);
        for (qsizetype i = 0; i < extras && !m_failed; ++i)
            c.extraDates.append(time());
        return c;
    }
    IcsRulePlan plan()
    {
        IcsRulePlan p;
        const quint8 kind = number<quint8>();
        if (kind > IcsRulePlan::Monthly)
            m_failed = true;
        p.kind = IcsRulePlan::Kind(kind);
        p.step = number<qint64>();
        p.until = time();
        p.count = number<qint64>();
        p.countSafeUntil = number<qint64>();
        p.countWalked = flag();
        p.countEnd = number<qint64>();
        p.frequency = number<qint32>();
        p.interval = number<qint32>();
        p.perPeriodMax = number<qint64>();
        p.dailyRate = number<double>();
        if ((p.kind == IcsRulePlan::Stepped || p.kind == IcsRulePlan::Monthly) && p.step <= 0)
            m_failed = true;
        return p;
    }

private:
    bool take(qsizetype size)
    {
        if (m_failed || size < 0 || size > m_left) {
            m_failed = true;
            return false;
        }
        m_data += size;
        m_left -= size;
        return true;
    }

    // Calendars name few zones: each thread keeps the names it met, so
    // that every time in that zone, of every file, shares one copy.
    static QString zoneName(const char *data, qsizetype n)
    {
        constexpr size_t kKept = 32; // a file of many odd names costs a bounded search
        thread_local std::vector<QString> names;
        const size_t bytes = size_t(n) * sizeof(QChar);
        for (const QString &name : names) {
            if (name.size() == n && std::memcmp(name.constData(), data, bytes) == 0)
                return name;
        }
        QString name(n, Qt::Uninitialized);
        std::memcpy(name.data(), data, bytes);
        if (names.size() < kKept)
            names.push_back(name);
        return name;
    }

    const char *m_data;
    qsizetype m_left;
    bool m_failed = false;
};

} // namespace

QByteArray IcsSeriesCodec::encode(const IcsCalendarFile &file)
{
    Writer payload;
    payload.text(file.error);
    payload.text(file.warning);
    payload.number<quint32>(quint32(file.series.size()));
    for (const IcsSeriesData &series : file.series) {
        payload.text(series.uid);
        payload.flag(series.hasMaster);
        payload.component(series.master);
        payload.number<quint32>(quint32(series.overrides.size()));
        for (const IcsComponentData &override : series.overrides)
            payload.component(override);
        payload.number<quint32>(quint32(series.plans.size()));
        for (const IcsRulePlan &plan : series.plans)
            payload.plan(plan);
    }
    Writer out;
    out.bytes.reserve(kHeaderSize + payload.bytes.size());
    out.bytes.append(kMark, sizeof kMark);
    out.number<quint32>(kFormat);
    out.number<quint64>(checksum(payload.bytes.constData(), payload.bytes.size()));
    out.bytes.append(payload.bytes);
    return out.bytes;
}

std::optional<IcsCalendarFile> IcsSeriesCodec::decode(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMark, sizeof kMark) != 0)
        return std::nullopt;
    Reader header(bytes.constData() + sizeof kMark, kHeaderSize - qsizetype(sizeof kMark));
    if (header.number<quint32>() != kFormat
        || header.number<quint64>() != checksum(bytes.constData() + kHeaderSize, bytes.size() - kHeaderSize))
        return std::nullopt;
    Reader in(bytes.constData() + kHeaderSize, bytes.size() - kHeaderSize);
    IcsCalendarFile file;
    file.error = in.text();
    file.warning = in.text();
    const qsizetype seriesCount = in.count(8);
    file.series.reserve(seriesCount);
    for (qsizetype i = 0; i < seriesCount && !in.failed(); ++i) {
        IcsSeriesData series;
        series.uid = in.text();
        series.hasMaster = in.flag();
        series.master = in.component(series.uid);
        const qsizetype overrides = in.count(8);
        series.overrides.reserve(overrides);
        for (qsizetype j = 0; j < overrides && !in.failed(); ++j)
            series.overrides.append(in.component(series.uid));
        const qsizetype plans = in.count(8);
        series.plans.reserve(plans);
        for (qsizetype j = 0; j < plans && !in.failed(); ++j)
            series.plans.append(in.plan());
        file.series.append(std::move(series));
    }
    if (in.failed() || !in.atEnd())
        return std::nullopt;
    return file;
}
