// The application's take-over of what other programs left in the app-group
// store (as becoming active does), alone in a process of its own, on the data
// folder (PLOVIK_HOME) of the test that starts it and the calendar folders
// under CALROOT; the clock stands at 20 March 2024 10:00.
//   todayhelper CALROOT     takes over, runs the moves, ends 0 and prints
//                           "syncs N", the number of its flushes to disk
// With PLOVIK_KILL_AT_SYNC=N in its environment the process kills itself
// (SIGKILL) at its N-th flush to disk (fsync or fdatasync), before making it.

#include "core/foundation/clock.h"
#include "core/startup/coreenvironment.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/plist/libplistcodec.h"
#include "platform/settings/filesettingsstorage.h"
#include "shell/commands/notificationactions.h"
#include "shell/commands/todaychanges.h"
#include "tests/support/fakeclock.h"
#include "tests/support/killatstep.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    killatstep::arm("PLOVIK_KILL_AT_SYNC", killatstep::Steps::Flushes);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1)
        return 64;
    CoreStandIns standIns;
    standIns.clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    standIns.settingsStorage = std::make_shared<FileSettingsStorage>();
    standIns.propertyListCodec = std::make_shared<LibplistCodec>();
    standIns.storeFactory = IcsFolderStore::factory(QStringList{args[0]});
    int status = 0;
    {
        CoreEnvironment environment(standIns);
        NotificationActions actions;
        int waiting = 0;
        TodayChanges changes([&](const QString &key, const QDateTime &from) { actions.doMoveEventKey(key, from); },
                             [&](std::function<void()> work) {
                                 ++waiting;
                                 QTimer::singleShot(0, &app, [&, work] {
                                     work();
                                     if (--waiting == 0)
                                         QCoreApplication::exit(0);
                                 });
                             });
        changes.reflectTodayChanged();
        if (waiting > 0)
            status = QCoreApplication::exec();
    }
    QTextStream(stdout) << "syncs " << killatstep::steps() << Qt::endl;
    return status;
}
