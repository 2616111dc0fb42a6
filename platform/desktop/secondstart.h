#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

class SingleInstance;

// A start that finds the application running: it hands its request over
// (SingleInstance::send tries again for timeoutMs). When that fails, the
// user hears of it, the request named so it can be made again: a line on
// stderr and a desktop notification (waited for at most kNoticeWaitMs), and
// the status is 1.
class SecondStart
{
public:
    static constexpr int kNoticeWaitMs = 2000;

    // The process's exit status: 0 handed over, 1 not.
    static int handOver(SingleInstance &instance, const QByteArray &message, const QString &request, int timeoutMs,
                        QDBusConnection bus = QDBusConnection::sessionBus());
};
