// A tick and its save, as the list does it (the wrapper's tick, then
// autoSaveCheck), with the real files: the table files, the app-group store,
// the settings and its mirror, and the cloud copy switched on. Tables of 300
// and 3,000 ticks (and a tenth as many stars); the goal is 5 ms and 10 ms of
// CPU time. The process's CPU time is measured: the saving thread and any
// other that works for it.

#include "bench/benchsupport.h"
#include "core/calendar/eventmanager.h"
#include "core/checks/checkfiles.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/startup/coreenvironment.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/plist/libplistcodec.h"
#include "platform/settings/filesettingsstorage.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString tickKey(int i)
{
    return QStringLiteral("20260304_%1:%2:00 home:bench-%3@plovik")
        .arg(8 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i);
}

// The application's stores on files under a folder of their own, the cloud
// copy on, and a saved table of ticks ticks and ticks / 10 stars.
class SavedTables
{
public:
    explicit SavedTables(int ticks)
    {
        qputenv("PLOVIK_HOME", m_home.path().toUtf8());
        CoreStandIns standIns;
        standIns.settingsStorage = std::make_shared<FileSettingsStorage>();
        standIns.propertyListCodec = std::make_shared<LibplistCodec>();
        standIns.storeFactory = IcsFolderStore::factory({m_home.filePath(QStringLiteral("calendars"))});
        m_environment = std::make_unique<CoreEnvironment>(std::move(standIns));
        UserDefManager::sharedManager()->setInteger(1, SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
        manager = EventManager::sharedManager();
        for (int i = 0; i < ticks; ++i)
            manager->setCheckWithKey(tickKey(i));
        for (int i = 0; i < ticks / 10; ++i)
            manager->setStarWithEventkey(tickKey(i));
        ok = manager->saveCheck() == EventManager::Outcome::Done;
        toggled = tickKey(ticks);
    }
    ~SavedTables() { manager.reset(); }

    QTemporaryDir m_home;
    std::unique_ptr<CoreEnvironment> m_environment;
    std::shared_ptr<EventManager> manager;
    QString toggled;
    bool ok = false;
};

} // namespace

// One tick or untick of one occurrence, and the save that follows it.
static void BM_TickThenSave(benchmark::State &state)
{
    SavedTables tables(int(state.range(0)));
    if (!tables.ok) {
        state.SkipWithError("the first save failed");
        return;
    }
    bool ticked = false;
    for (auto _ : state) {
        if (ticked)
            tables.manager->removecheckWithKey(tables.toggled);
        else
            tables.manager->setCheckWithKey(tables.toggled);
        ticked = !ticked;
        if (tables.manager->autoSaveCheck() != EventManager::Outcome::Done) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    state.counters["ticks"] = double(state.range(0));
}
BENCHMARK(BM_TickThenSave)
    ->Arg(300)
    ->Arg(3000)
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", benchsupport::minimum)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
