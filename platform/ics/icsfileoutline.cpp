#include "platform/ics/icsfileoutline.h"

#include <algorithm>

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
