// Another program sharing the app group, as the widget is: it appends
// commands to the application's queue in the data folder (PLOVIK_HOME) of
// the test that starts it.
//   queuehelper COMMAND KEY [COMMAND KEY ...]   appends each pair in order
//   queuehelper many COMMAND PREFIX COUNT       appends COUNT commands of
//                                               keys PREFIX0, PREFIX1, ...

#include "platform/settings/filesettingsstorage.h"
#include "shell/commands/extcommands.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Without a window: its main thread waits for the application's lock.
    SettingsStorage::install(std::make_shared<FileSettingsStorage>(KeyValueFile::Options().lockWaitMs,
                                                                   FileSettingsStorage::Process::Windowless));
    if (args.value(0) == QStringLiteral("many") && args.size() == 4) {
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            const QVariantMap command{{ExtCommand::CMD_COMMAND, args.at(1)},
                                      {ExtCommand::CMD_KEY, args.at(2) + QString::number(i)}};
            if (!UtilExtEvent::setCommand(command))
                return 1;
        }
        return 0;
    }
    if (args.isEmpty() || args.size() % 2 != 0)
        return 2;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!UtilExtEvent::setCommand({{ExtCommand::CMD_COMMAND, args.at(i)}, {ExtCommand::CMD_KEY, args.at(i + 1)}}))
            return 1;
    }
    return 0;
}
