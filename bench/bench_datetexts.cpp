// Date texts are made for every visible row on every reload: they must reuse
// their formatters instead of building one per call.

#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

static void BM_BaseDateFormat(benchmark::State &state)
{
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonDateFormTools::getBaseDateFormat(date));
}
BENCHMARK(BM_BaseDateFormat);

static void BM_RowStartTime(benchmark::State &state)
{
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonDateFormTools::formatStringFromDate1s(date));
}
BENCHMARK(BM_RowStartTime);

static void BM_DayMove(benchmark::State &state)
{
    const DateUtil dateUtil;
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(dateUtil.dateByAddingDay(date, 3));
}
BENCHMARK(BM_DayMove);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
