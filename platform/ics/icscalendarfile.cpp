#include "platform/ics/icscalendarfile.h"

#include "core/foundation/atomicfile.h"
#include "platform/ics/icsinputguard.h"

#include <algorithm>

IcsCalendarFile IcsCalendarFile::read(const QString &path, qint64 maxSize)
{
    QByteArray text;
    QString error;
    if (!AtomicFile::read(path, &text, maxSize, &error)) {
        IcsCalendarFile file;
        file.error = error;
        return file;
    }
    return parse(std::move(text));
}

IcsCalendarFile IcsCalendarFile::parse(QByteArray text)
{
    IcsCalendarFile file;
    IcsInputGuard::dropByteOrderMark(&text);
    if (!IcsInputGuard::check(text, &file.error) || !IcsAdapter::parse(text, &file.series, &file.error)) {
        file.series.clear();
        return file;
    }
    file.text = std::move(text);
    IcsWorkBudget fileBudget(kFileWork);
    for (IcsSeriesData &series : file.series) {
        if (!series.hasMaster)
            continue;
        series.plans.reserve(series.master.ruleTexts.size());
        IcsWorkBudget seriesBudget(std::min(kSeriesWork, fileBudget.left()));
        const qint64 before = seriesBudget.left();
        for (const QByteArray &rule : std::as_const(series.master.ruleTexts)) {
            const IcsRulePlan plan = IcsAdapter::planRule(rule, series.master.start, &seriesBudget);
            if (file.warning.isEmpty() && plan.kind == IcsRulePlan::Cut)
                file.warning = cutRuleWarning(series.uid);
            series.plans.append(plan);
        }
        fileBudget.spend(before - seriesBudget.left());
    }
    return file;
}
