#include "platform/desktop/schemehandlerlookup.h"

#include "core/foundation/atomicfile.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace {

// Bounds for files that other programs write.
constexpr qint64 kMaxListBytes = 1024 * 1024;
constexpr qint64 kMaxDesktopFileBytes = 256 * 1024;
constexpr int kMaxDesktopFilesScanned = 4000;

using Groups = QHash<QString, QHash<QString, QString>>;

// The groups and keys of a desktop-entry style file; later duplicates are ignored.
Groups readKeyFile(const QString &path, qint64 maxBytes)
{
    Groups groups;
    QByteArray content;
    if (!AtomicFile::read(path, &content, maxBytes))
        return groups;
    QString group;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(equals).trimmed();
        if (!groups[group].contains(key))
            groups[group].insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

QStringList splitList(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

} // namespace

XdgSchemeHandlerLookup::Folders XdgSchemeHandlerLookup::systemFolders()
{
    Folders folders;
    // The user's folders first, then the system's, as the environment names them.
    folders.configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders.dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return folders;
}

XdgSchemeHandlerLookup::XdgSchemeHandlerLookup(Folders folders) : m_folders(std::move(folders)) {}

bool XdgSchemeHandlerLookup::isWellFormedScheme(const QString &scheme)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]{0,63}$"));
    return pattern.match(scheme).hasMatch();
}

bool XdgSchemeHandlerLookup::hasHandler(const QString &scheme) const
{
    return !handlerFor(scheme).isEmpty();
}

QString XdgSchemeHandlerLookup::handlerFor(const QString &scheme) const
{
    if (!isWellFormedScheme(scheme))
        return {};
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme.toLower();

    // mimeapps.list: user config first, then system config, then the lists
    // kept beside the desktop files.
    QStringList lists;
    for (const QString &dir : m_folders.configDirs)
        lists.append(dir + QStringLiteral("/mimeapps.list"));
    for (const QString &dir : m_folders.dataDirs)
        lists.append(dir + QStringLiteral("/applications/mimeapps.list"));

    QSet<QString> removed;
    QStringList added;
    for (const QString &list : std::as_const(lists)) {
        const Groups groups = readKeyFile(list, kMaxListBytes);
        for (const QString &id : splitList(groups.value(QStringLiteral("Default Applications")).value(mimeType))) {
            if (isUsable(id))
                return id;
        }
        for (const QString &id : splitList(groups.value(QStringLiteral("Added Associations")).value(mimeType))) {
            if (!removed.contains(id))
                added.append(id);
        }
        for (const QString &id : splitList(groups.value(QStringLiteral("Removed Associations")).value(mimeType)))
            removed.insert(id);
    }
    for (const QString &id : std::as_const(added)) {
        if (isUsable(id))
            return id;
    }
    for (const QString &id : declaredHandlers(mimeType)) {
        if (!removed.contains(id) && isUsable(id))
            return id;
    }
    return {};
}

QString XdgSchemeHandlerLookup::desktopFilePath(const QString &desktopId) const
{
    // An id never names a path of its own; "a-b.desktop" may live as a/b.desktop.
    if (!desktopId.endsWith(QStringLiteral(".desktop")) || desktopId.contains(QLatin1Char('/'))
        || desktopId.startsWith(QLatin1Char('.')))
        return {};
    for (const QString &dir : m_folders.dataDirs) {
        const QString base = dir + QStringLiteral("/applications/");
        if (QFileInfo(base + desktopId).isFile())
            return base + desktopId;
        QString nested = desktopId;
        for (qsizetype dash = nested.indexOf(QLatin1Char('-')); dash > 0; dash = nested.indexOf(QLatin1Char('-'), dash + 1)) {
            nested[dash] = QLatin1Char('/');
            if (QFileInfo(base + nested).isFile())
                return base + nested;
        }
    }
    return {};
}

bool XdgSchemeHandlerLookup::isUsable(const QString &desktopId) const
{
    const QString path = desktopFilePath(desktopId);
    if (path.isEmpty())
        return false;
    const auto entry = readKeyFile(path, kMaxDesktopFileBytes).value(QStringLiteral("Desktop Entry"));
    return entry.value(QStringLiteral("Hidden")) != QStringLiteral("true")
           && !entry.value(QStringLiteral("Exec")).isEmpty();
}

QStringList XdgSchemeHandlerLookup::declaredHandlers(const QString &mimeType) const
{
    QStringList ids;
    int scanned = 0;
    for (const QString &dir : m_folders.dataDirs) {
        const QString applications = dir + QStringLiteral("/applications");
        const QString cache = applications + QStringLiteral("/mimeinfo.cache");
        if (QFileInfo(cache).isFile()) {
            ids += splitList(readKeyFile(cache, kMaxListBytes).value(QStringLiteral("MIME Cache")).value(mimeType));
            continue;
        }
        // No cache (update-desktop-database never ran): the files themselves,
        // named by their path below the folder with "-" for "/".
        QDirIterator files(applications, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            if (++scanned > kMaxDesktopFilesScanned)
                return ids;
            const auto entry = readKeyFile(file, kMaxDesktopFileBytes).value(QStringLiteral("Desktop Entry"));
            if (splitList(entry.value(QStringLiteral("MimeType"))).contains(mimeType))
                ids.append(QDir(applications).relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-')));
        }
    }
    return ids;
}
