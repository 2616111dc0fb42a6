// A second start for the single-instance tests:
//   instancehelper FOLDER send TEXT [MS]  claims; as a secondary prints so and sends TEXT within MS (5000).
//                                     Exit 0 sent, 2 refused or failed, 3 it was the primary.
//   instancehelper FOLDER hold        claims, prints its role, then waits to be killed.
//   instancehelper FOLDER start TEXT MS  as the application's start: claims; as a secondary
//                                     hands TEXT over within MS, or tells the user; exits as it does.

#include "platform/desktop/secondstart.h"
#include "platform/desktop/singleinstance.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 64;
    SingleInstance instance(args[0]);
    const SingleInstance::Role role = instance.claim();
    if (args[1] == QStringLiteral("send") && (args.size() == 3 || args.size() == 4)) {
        if (role == SingleInstance::Role::Primary)
            return 3;
        QTextStream(stdout) << "secondary" << Qt::endl;
        if (instance.send(args[2].toUtf8(), args.size() == 4 ? args[3].toInt() : 5000))
            return 0;
        QTextStream(stderr) << instance.errorString() << '\n';
        return 2;
    }
    if (args[1] == QStringLiteral("start") && args.size() == 4) {
        if (role != SingleInstance::Role::Secondary)
            return 3;
        return SecondStart::handOver(instance, args[2].toUtf8(), args[2], args[3].toInt());
    }
    if (args[1] == QStringLiteral("hold")) {
        QTextStream(stdout) << (role == SingleInstance::Role::Primary ? "primary" : "other") << Qt::endl;
        return app.exec();
    }
    return 64;
}
