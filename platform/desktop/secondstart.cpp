#include "platform/desktop/secondstart.h"

#include "core/foundation/localizer.h"
#include "platform/desktop/singleinstance.h"
#include "platform/notifications/freedesktopnotifier.h"

#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

int SecondStart::handOver(SingleInstance &instance, const QByteArray &message, const QString &request, int timeoutMs,
                          QDBusConnection bus)
{
    if (instance.send(message, timeoutMs))
        return 0;
    const QString shown = request.isEmpty() ? QStringLiteral("plovik") : request.left(200);
    const QString text = L(QStringLiteral("HANDOVER_FAILED")).arg(shown);
    QTextStream(stderr) << "plovik: " << text << " (" << instance.errorString() << ")" << Qt::endl;

    FreedesktopNotifier notifier(bus);
    if (!notifier.hasBus())
        return 1;
    FreedesktopNotifier::Notification notification;
    notification.appName = QStringLiteral("Plovik");
    notification.appIcon = QStringLiteral("plovik");
    notification.summary = QStringLiteral("Plovik");
    notification.body = text;
    QEventLoop loop;
    notifier.notify(notification, [&loop](uint, const QString &) { loop.quit(); });
    QTimer::singleShot(kNoticeWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return 1;
}
