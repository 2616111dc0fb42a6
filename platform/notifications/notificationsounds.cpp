#include "platform/notifications/notificationsounds.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/interfaces/usernotificationcenter.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString desktopSound = QStringLiteral("message-new-instant");

} // namespace

QVariantMap NotificationSounds::hints(const QString &sound) const
{
    if (sound.isEmpty())
        return {{QStringLiteral("suppress-sound"), true}};
    if (sound != NotificationContent::defaultSound()) {
        const QString file = soundFile(sound);
        if (!file.isEmpty())
            return {{QStringLiteral("sound-file"), file}};
    }
    return {{QStringLiteral("sound-name"), desktopSound}};
}

QString NotificationSounds::soundFile(const QString &sound) const
{
    // Only a plain name of our own sounds, never a path.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    const QString base = sound.section(QLatin1Char('.'), 0, 0);
    if (!plainName.match(base).hasMatch() || sound.contains(QLatin1Char('/')))
        return {};
    const QString directory = m_directory.isEmpty() ? DataPaths::stateDir() + QStringLiteral("/sounds") : m_directory;
    const QString file = directory + QLatin1Char('/') + base + QStringLiteral(".wav");
    if (QFileInfo::exists(file))
        return file;
    // The server needs a file it can open: the built-in sound is copied out once.
    QByteArray content;
    if (!AtomicFile::read(QStringLiteral(":/sounds/") + base + QStringLiteral(".wav"), &content, 8 * 1024 * 1024)
        || !DataPaths::ensureUserOnlyDir(directory) || !AtomicFile::write(file, content))
        return {};
    return file;
}
