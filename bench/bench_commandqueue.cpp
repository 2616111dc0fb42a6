// Appends to the command queue of the app-group store: an append must cost
// the same however long the queue already is. Rewriting the whole file per
// append (what the store did before appends had their journal) is measured
// beside it for comparison.

#include "core/settings/gudmanager.h"
#include "platform/settings/keyvaluefile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

namespace {

constexpr int kUnbounded = std::numeric_limits<int>::max();

QVariantMap command(int i)
{
    return QVariantMap{{QStringLiteral("CMD_COMMAND"), QStringLiteral("CMD_CHECKON")},
                       {QStringLiteral("CMD_KEY"), QStringLiteral("20260305_09:00:00 cal:%1").arg(i)}};
}

struct Queue
{
    explicit Queue(int length)
    {
        KeyValueFile::Options options;
        options.shapes = GudManager::expectedShapes();
        store = std::make_unique<KeyValueFile>(dir.filePath(QStringLiteral("defaults.json")), options);
        QVariantList entries;
        for (int i = 0; i < length; ++i)
            entries.append(command(i));
        store->setValue(GudManager::kCommandArrayKey, entries);
    }

    QTemporaryDir dir;
    std::unique_ptr<KeyValueFile> store;
};

} // namespace

static void BM_AppendToQueueOfLength(benchmark::State &state)
{
    Queue queue(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        if (queue.store->appendToList(GudManager::kCommandArrayKey, command(i++), kUnbounded)
            != KeyValueStore::AppendResult::Appended)
            state.SkipWithError("append failed");
    }
}
BENCHMARK(BM_AppendToQueueOfLength)->Arg(0)->Arg(1000)->Arg(9000)->Unit(benchmark::kMicrosecond);

static void BM_RewriteAppendToQueueOfLength(benchmark::State &state)
{
    Queue queue(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        if (queue.store->KeyValueStore::appendToList(GudManager::kCommandArrayKey, command(i++), kUnbounded)
            != KeyValueStore::AppendResult::Appended)
            state.SkipWithError("append failed");
    }
}
BENCHMARK(BM_RewriteAppendToQueueOfLength)->Arg(0)->Arg(1000)->Arg(9000)->Unit(benchmark::kMicrosecond);

// A full queue from empty, then one take of all of it.
static void BM_TenThousandAppendsThenTake(benchmark::State &state)
{
    for (auto _ : state) {
        Queue queue(0);
        for (int i = 0; i < GudManager::kMaxArrayEntries; ++i)
            queue.store->appendToList(GudManager::kCommandArrayKey, command(i), GudManager::kMaxArrayEntries);
        if (queue.store->take(GudManager::kCommandArrayKey)->toList().size() != GudManager::kMaxArrayEntries)
            state.SkipWithError("entries lost");
    }
}
BENCHMARK(BM_TenThousandAppendsThenTake)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
