#include "bench/benchsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>

namespace benchsupport {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double minimum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

StartRun startToTodayPainted(const QString &executable, const QString &home, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLOVIK_HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess plovik;
    plovik.setProcessEnvironment(environment);
    plovik.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    plovik.start(executable, {QStringLiteral("--exit-after-first-paint")});
    StartRun run;
    qint64 paintedNs = -1;
    while (paintedNs < 0 && plovik.waitForReadyRead(timeoutMs)) {
        run.output += plovik.readAllStandardError();
        if (run.output.contains("today's list painted"))
            paintedNs = clock.nsecsElapsed();
    }
    if (paintedNs < 0 || !plovik.waitForFinished(timeoutMs) || plovik.exitCode() != 0)
        return run;
    run.output += plovik.readAllStandardError();
    run.paintedMs = double(paintedNs) / 1e6;
    return run;
}

} // namespace benchsupport
