#include "core/foundation/datapaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

QString home()
{
    return qEnvironmentVariable("PLOVIK_HOME");
}

QString xdg(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

QString ensured(const QString &path)
{
    DataPaths::ensureUserOnlyDir(path);
    return path;
}

QString under(const char *xdgVariable, const QString &fallback, const QString &homeSub)
{
    const QString h = home();
    if (!h.isEmpty())
        return ensured(h + QLatin1Char('/') + homeSub);
    return ensured(xdg(xdgVariable, fallback) + QStringLiteral("/plovik"));
}

} // namespace

QString DataPaths::ownHome()
{
    return home();
}

bool DataPaths::ensureUserOnlyDir(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
}

QString DataPaths::configDir()
{
    return under("XDG_CONFIG_HOME", QStringLiteral(".config"), QStringLiteral("config"));
}

QString DataPaths::dataDir()
{
    return under("XDG_DATA_HOME", QStringLiteral(".local/share"), QStringLiteral("data"));
}

QString DataPaths::stateDir()
{
    return under("XDG_STATE_HOME", QStringLiteral(".local/state"), QStringLiteral("state"));
}

QString DataPaths::cacheDir()
{
    return under("XDG_CACHE_HOME", QStringLiteral(".cache"), QStringLiteral("cache"));
}

QString DataPaths::runtimeDir()
{
    const QString h = home();
    if (!h.isEmpty())
        return ensured(h + QStringLiteral("/runtime"));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return ensured(runtime + QStringLiteral("/plovik"));
    return ensured(stateDir() + QStringLiteral("/runtime"));
}

QString DataPaths::documentsDir()
{
    return dataSubDir(QStringLiteral("Documents"));
}

QString DataPaths::dataSubDir(const QString &name)
{
    return ensured(dataDir() + QLatin1Char('/') + name);
}

QStringList DataPaths::ownAndListedFolders(const QString &own, const QString &colonSeparated, const QString &kind)
{
    QStringList folders{own};
    for (const QString &folder : colonSeparated.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo info(folder);
        if (!info.isAbsolute() || !info.isDir()) {
            qWarning().noquote() << QStringLiteral("not a %1 folder, left out:").arg(kind) << folder;
            continue;
        }
        const QString clean = QDir::cleanPath(info.absoluteFilePath());
        if (!folders.contains(clean))
            folders.append(clean);
    }
    return folders;
}
