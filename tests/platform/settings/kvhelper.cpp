// A second process for the tests of the shared stores: it uses the same data
// folder (PLOVIK_HOME) as the test that starts it.
//   kvhelper set KEY TEXT        app-group text
//   kvhelper get KEY             prints the app-group text
//   kvhelper append COUNT PREFIX appends COUNT commands to the command queue
//   kvhelper cloudset FOLDER KEY TEXT   writes the cloud file as another device
//   kvhelper fill FILE KEY BYTES LIMIT  writes a text of BYTES characters under
//                                KEY with files limited to LIMIT bytes (dies)
//   kvhelper hold LOCK MS [FILE KEY TEXT]  takes the lock, prints "locked", holds
//                                it MS milliseconds (for ever when negative; until
//                                the file PATH exists when MS is "until:PATH"); with
//                                FILE, reads it on taking the lock and writes it back
//                                with TEXT under KEY just before letting go, as a
//                                writer of another process does
//   kvhelper setheld FILE KEY TEXT  writes TEXT under KEY from its main thread
//                                as the application's window does (no wait for
//                                the lock), prints "saved", "pending" or
//                                "failed", then runs until it is killed

#include "core/foundation/atomicfile.h"
#include "core/settings/gudmanager.h"
#include "platform/settings/cloudfolderstore.h"
#include "platform/settings/filelock.h"
#include "platform/settings/filesettingsstorage.h"
#include "platform/settings/keyvaluefile.h"
#include "platform/settings/keyvaluefilecodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Only the stores: the application's start would write its first-run
    // values into the files the test reads.
    // Without a window: its main thread waits for the application's lock.
    SettingsStorage::install(std::make_shared<FileSettingsStorage>(KeyValueFile::Options().lockWaitMs,
                                                                   FileSettingsStorage::Process::Windowless));
    const QString command = args.value(0);
    if (command == "set" && args.size() == 3) {
        GudManager::sharedManager()->setString(args[2], args[1]);
        return 0;
    }
    if (command == "get" && args.size() == 2) {
        QTextStream(stdout) << GudManager::sharedManager()->stringForKey(args[1]);
        return 0;
    }
    if (command == "append" && args.size() == 3) {
        const int count = args[1].toInt();
        for (int i = 0; i < count; ++i) {
            const QVariantMap entry{{"CMD_COMMAND", "CMD_CHECKON"}, {"CMD_KEY", args[2] + QString::number(i)}};
            if (!GudManager::sharedManager()->appendToArray(entry, GudManager::kCommandArrayKey))
                return 1;
        }
        return 0;
    }
    if (command == "cloudset" && args.size() == 4) {
        KeyValueFile cloud(args[1] + "/" + CloudFolderStore::kFileName);
        return cloud.setValue(args[2], args[3]) ? 0 : 1;
    }
    if (command == "fill" && args.size() == 5) {
        KeyValueFile file(args[1]);
        file.keys();
        const rlimit limit{args[4].toULong(), args[4].toULong()};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 1;
        return file.setValue(args[2], QString(args[3].toInt(), QLatin1Char('x'))) ? 0 : 1;
    }
    if (command == "setheld" && args.size() == 4) {
        KeyValueFile file(args[1]);
        const KeyValueStore::WriteResult result = file.setValue(args[2], args[3]);
        QTextStream(stdout) << (result ? "saved" : result.isPending() ? "pending" : "failed") << Qt::endl;
        return app.exec();
    }
    if (command == "hold" && (args.size() == 3 || args.size() == 6)) {
        FileLock lock(args[1]);
        if (lock.lock(10000) != FileLock::Result::Locked)
            return 1;
        KeyValueFileCodec::Contents read;
        if (args.size() == 6) {
            QFile file(args[3]);
            if (file.open(QIODevice::ReadOnly) && !KeyValueFileCodec::decode(file.readAll(), {}, &read))
                return 1;
        }
        QTextStream(stdout) << "locked" << Qt::endl;
        const QString until = args[2].startsWith(QLatin1String("until:")) ? args[2].mid(6) : QString();
        const int ms = until.isEmpty() ? args[2].toInt() : -1;
        for (int slept = 0; until.isEmpty() ? ms < 0 || slept < ms : !QFile::exists(until); slept += 10)
            QThread::msleep(10);
        if (args.size() == 6) {
            read.values.insert(args[4], args[5]);
            if (!AtomicFile::write(args[3], KeyValueFileCodec::encode(read.values, read.journalId)))
                return 1;
        }
        return 0;
    }
    return 2;
}
