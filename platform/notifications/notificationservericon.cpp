#include "platform/notifications/notificationservericon.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"

#include <QFileInfo>

namespace {

const QString kFallbackIcon = QStringLiteral("plovik");

} // namespace

QString NotificationServerIcon::icon() const
{
    if (!m_resolved.isEmpty())
        return m_resolved;
    const QString icon = resolve();
    // A resource not registered yet may be there at the next delivery.
    if (icon != kFallbackIcon)
        m_resolved = icon;
    return icon;
}

QString NotificationServerIcon::resolve() const
{
    const QString &fallback = kFallbackIcon;
    const QString icon = m_icon;
    if (!icon.startsWith(QLatin1Char(':')))
        return icon.isEmpty() || (icon.contains(QLatin1Char('/')) && !QFileInfo::exists(icon)) ? fallback : icon;
    // The server runs in another process: it needs a file of its own.
    const QString directory = DataPaths::stateDir() + QStringLiteral("/icons");
    const QString file = directory + QLatin1Char('/') + QFileInfo(icon).fileName();
    QByteArray content;
    if (!AtomicFile::read(icon, &content, 1024 * 1024))
        return fallback;
    QByteArray onDisk;
    if (QFileInfo::exists(file) && AtomicFile::read(file, &onDisk, 1024 * 1024) && onDisk == content)
        return file;
    if (!DataPaths::ensureUserOnlyDir(directory) || !AtomicFile::write(file, content))
        return fallback;
    return file;
}
