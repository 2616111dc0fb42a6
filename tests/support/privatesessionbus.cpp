#include "tests/support/privatesessionbus.h"

#include "tests/support/testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace privatebus {

namespace {

QProcess *daemon = nullptr;

const char config[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

bool start(QString *reason)
{
    if (daemon)
        return true;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    const QString configPath = testenv::homeDir() + QStringLiteral("/private-bus.conf");
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) < 0) {
        if (reason)
            *reason = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    file.close();

    auto *process = new QProcess;
    process->start(program, {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                             QStringLiteral("--print-address")});
    QByteArray address;
    while (!address.contains('\n') && process->waitForReadyRead(testenv::kHangGuardMs))
        address += process->readAllStandardOutput();
    address = address.trimmed();
    if (address.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("dbus-daemon did not start: ")
                      + QString::fromLocal8Bit(process->readAllStandardError());
        process->kill();
        process->waitForFinished(2000);
        delete process;
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    daemon = process;
    return true;
}

void stop()
{
    if (!daemon)
        return;
    daemon->kill();
    daemon->waitForFinished(2000);
    delete daemon;
    daemon = nullptr;
}

} // namespace privatebus
