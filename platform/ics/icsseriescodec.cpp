#include "platform/ics/icsseriescodec.h"

#include "platform/ics/icsbytes.h"

#include <cstring>
#include <vector>

namespace {

constexpr char kMark[4] = {'P', 'L', 'V', 'S'};
constexpr quint32 kFormat = 2;

class Writer : public IcsBytes::Writer
{
public:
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

class Reader : public IcsBytes::Reader
{
public:
    using IcsBytes::Reader::Reader;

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
            fail();
            return {};
        }
    }
    IcsTime time()
    {
        const quint8 kind = number<quint8>();
        if (kind > IcsTime::Date)
            fail();
        IcsTime value;
        value.kind = IcsTime::Kind(kind);
        value.wall = number<qint64>();
        const auto [units, n] = textUnits();
        if (n > 0)
            value.tzid = zoneName(units, n);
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
        for (qsizetype i = 0; i < alarms && !failed(); ++i) {
            const QDateTime at = dateTime();
            const double offset = number<double>();
            c.alarms.append(at.isValid() ? EventAlarm::alarmWithAbsoluteDate(at)
                                         : EventAlarm::alarmWithRelativeOffset(offset));
        }
        const qsizetype rules = count(4);
        c.ruleTexts.reserve(rules);
        for (qsizetype i = 0; i < rules && !failed(); ++i)
            c.ruleTexts.append(raw());
        const qsizetype exceptions = count(13);
        c.exceptionDates.reserve(exceptions);
        for (qsizetype i = 0; i < exceptions && !failed(); ++i)
            c.exceptionDates.append(time());
        const qsizetype extras = count(13);
        c.extraDates.reserve(extras);
        for (qsizetype i = 0; i < extras && !failed(); ++i)
            c.extraDates.append(time());
        return c;
    }
    IcsRulePlan plan()
    {
        IcsRulePlan p;
        const quint8 kind = number<quint8>();
        if (kind > IcsRulePlan::Monthly)
            fail();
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
            fail();
        return p;
    }

private:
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
    return IcsBytes::framed(kMark, kFormat, payload.bytes);
}

std::optional<IcsCalendarFile> IcsSeriesCodec::decode(QByteArrayView bytes)
{
    const auto framed = IcsBytes::payload(bytes, kMark, kFormat);
    if (!framed)
        return std::nullopt;
    Reader in(framed->first, framed->second);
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
