#include "platform/ics/icsfileoutline.h"

#include "platform/ics/icsbytes.h"

#include <algorithm>

namespace {

constexpr char kMark[4] = {'P', 'L', 'V', 'O'};
constexpr quint32 kFormat = 1;
// The least bytes a series takes: its UID's length, its span, its rate.
constexpr qsizetype kSeriesBytes = 4 + 8 + 8 + 8;

} // namespace

IcsSeriesOutline IcsSeriesOutline::of(const IcsSeriesData &series)
{
    IcsSeriesOutline outline;
    outline.uid = series.uid;
    outline.span = IcsSeriesSpan::of(series);
    for (const IcsRulePlan &plan : series.plans)
        outline.dailyRate = std::max(outline.dailyRate, plan.dailyRate);
    return outline;
}

IcsFileOutline IcsFileOutline::of(const IcsCalendarFile &file)
{
    IcsFileOutline outline;
    outline.error = file.error;
    outline.warning = file.warning;
    outline.series.reserve(file.series.size());
    for (const IcsSeriesData &series : file.series)
        outline.series.append(IcsSeriesOutline::of(series));
    return outline;
}

QByteArray IcsFileOutline::encode() const
{
    IcsBytes::Writer payload;
    payload.text(error);
    payload.text(warning);
    payload.number<quint32>(quint32(series.size()));
    for (const IcsSeriesOutline &s : series) {
        payload.text(s.uid);
        payload.number<qint64>(s.span.firstWall);
        payload.number<qint64>(s.span.lastWall);
        payload.number<double>(s.dailyRate);
    }
    return IcsBytes::framed(kMark, kFormat, payload.bytes);
}

bool IcsFileOutline::decode(const QByteArray &bytes, QString *error, QString *warning, const EachSeries &each)
{
    const auto framed = IcsBytes::payload(bytes, kMark, kFormat);
    if (!framed)
        return false;
    IcsBytes::Reader in(framed->first, framed->second);
    *error = in.text();
    *warning = in.text();
    const qsizetype count = in.count(kSeriesBytes);
    for (qsizetype i = 0; i < count && !in.failed(); ++i) {
        const auto [units, size] = in.textUnits();
        IcsSeriesSpan span;
        span.firstWall = in.number<qint64>();
        span.lastWall = in.number<qint64>();
        const double dailyRate = in.number<double>();
        if (!in.failed())
            each(QStringView(reinterpret_cast<const QChar *>(units), size), span, dailyRate);
    }
    return !in.failed() && in.atEnd();
}
