// The resident memory of the calendar store opened on a generated calendar
// of 50,000 events (half of them repeating) with a warm cache of parsed
// files, as the application opens it at a later start, and today asked for.
// Each measure runs in a process of its own (this program started again with
// --resident ROOT), so that nothing another measure allocated is counted.
// Counters: the median and the smallest resident size (MB), and, for
// comparison, the same store opened without the cache.

#include "bench/benchsupport.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsparsecache.h"
#include "tools/calgen/calendargenerator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kEvents = 50000;
constexpr int kRuns = 5;

QString calendarRoot()
{
    static QTemporaryDir dir;
    static const bool generated = [] {
        QString error;
        if (!CalendarGenerator::generate(dir.path() + QStringLiteral("/calendars"), kEvents, 1, &error, 50))
            std::fprintf(stderr, "generator failed: %s\n", qPrintable(error));
        return true;
    }();
    Q_UNUSED(generated);
    return dir.path() + QStringLiteral("/calendars");
}

// In the child: open, ask for today, print the resident size.
int reportResident(const QString &root, bool cached)
{
    IcsFolderStore::Options options;
    options.createMissing = false;
    if (cached)
        options.cachePath = IcsParseCache::defaultPath();
    IcsFolderStore store(QStringList{root}, options);
    const QDate today = QDate::currentDate();
    const auto events = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(today.startOfDay(), QDateTime(today, QTime(23, 59, 59)), std::nullopt));
    std::printf("%.1f %lld\n", benchsupport::residentMegabytes(), qint64(events.size()));
    return 0;
}

double residentOfChild(const QString &home, bool cached)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLOVIK_HOME"), home);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {cached ? QStringLiteral("--resident") : QStringLiteral("--resident-uncached"), calendarRoot()});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().split(' ').value(0).toDouble();
}

void BM_ResidentOpenStore50k(benchmark::State &state)
{
    static QTemporaryDir home;
    residentOfChild(home.path(), true); // fills the cache
    std::vector<double> cached;
    std::vector<double> uncached;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            cached.push_back(residentOfChild(home.path(), true));
            uncached.push_back(residentOfChild(home.path(), false));
        }
    }
    if (std::find(cached.begin(), cached.end(), -1.0) != cached.end()) {
        state.SkipWithError("a child did not report");
        return;
    }
    state.counters["rss_mb_median"] = benchsupport::median(cached);
    state.counters["rss_mb_min"] = benchsupport::minimum(cached);
    state.counters["rss_mb_uncached_median"] = benchsupport::median(uncached);
}
BENCHMARK(BM_ResidentOpenStore50k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && (std::strcmp(argv[1], "--resident") == 0 || std::strcmp(argv[1], "--resident-uncached") == 0))
        return reportResident(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[1], "--resident") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
