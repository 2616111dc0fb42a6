#include "platform/ics/icscalendarfolders.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr qint64 kSmallFileLimit = 4096;

// The first line of a "displayname" or "color" file; like the calendar
// files, never read through a link.
QString readSmallText(const QString &path)
{
    QByteArray content;
    if (!AtomicFile::read(path, &content, kSmallFileLimit))
        return {};
    return QString::fromUtf8(content).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

IcsCalendarFolders::IcsCalendarFolders(QStringList roots) : m_roots(std::move(roots)) {}

IcsCalendarFolders::Found IcsCalendarFolders::find() const
{
    Found result;
    for (const QString &rootPath : std::as_const(m_roots)) {
        const QString root = QFileInfo(rootPath).canonicalFilePath();
        if (root.isEmpty() || !QFileInfo(root).isReadable() || !QFileInfo(root).isExecutable()) {
            result.everySource = false;
            continue;
        }
        result.watched.append(root);
        QString sourceTitle = readSmallText(root + QStringLiteral("/displayname"));
        if (sourceTitle.isEmpty())
            sourceTitle = QFileInfo(root).fileName();
        const QFileInfoList dirs =
            QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &dir : dirs) {
            const QString path = dir.canonicalFilePath();
            if (path.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
                continue;
            const QString name = dir.fileName();
            QString readable = name;
            readable.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
            const QByteArray hash =
                QCryptographicHash::hash((root + QLatin1Char('/') + name).toUtf8(), QCryptographicHash::Sha1).toHex();
            const QString id = readable.left(40) + QLatin1Char('-') + QString::fromLatin1(hash.left(10));
            QString title = readSmallText(path + QStringLiteral("/displayname"));
            if (title.isEmpty())
                title = name;
            QString color = readSmallText(path + QStringLiteral("/color"));
            if (!QRegularExpression(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$")).match(color).hasMatch())
                color.clear();
            IcsCalendarFolder folder;
            const QFileInfo info(path);
            // Permission bits too: root may write anywhere, yet a read-only folder means read-only.
            const bool writable = info.isWritable()
                && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
            folder.calendar = EventCalendar(id, title, writable, color, sourceTitle);
            folder.path = path;
            folder.root = root;
            result.folders.append(folder);
            result.watched.append(path);
        }
    }
    return result;
}

bool IcsCalendarFolders::createFirst() const
{
    if (m_roots.isEmpty())
        return false;
    // A first start without any calendar gets one local calendar, so that the
    // application works at once.
    const QString path = m_roots.constFirst() + QStringLiteral("/calendar");
    if (!DataPaths::ensureUserOnlyDir(path))
        return false;
    if (!AtomicFile::write(path + QStringLiteral("/displayname"), "Calendar\n"))
        qWarning("Cannot name the new calendar %s", qPrintable(path));
    return true;
}
