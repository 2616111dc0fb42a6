#include "platform/ics/icsfirstread.h"

#include "core/foundation/atomicfile.h"

#include <QFile>

#include <algorithm>

namespace {

// One folder a line; more than this is not a note of ours.
constexpr qint64 kMostNoteBytes = 4 * 1024 * 1024;

} // namespace

IcsFirstRead::IcsFirstRead(QString notePath) : m_notePath(std::move(notePath)) {}

QStringList IcsFirstRead::unfinished() const
{
    QByteArray text;
    if (m_notePath.isEmpty() || !AtomicFile::read(m_notePath, &text, kMostNoteBytes))
        return {};
    QStringList folders;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty())
            folders.append(QString::fromUtf8(line));
    }
    return folders;
}

void IcsFirstRead::begin(const QList<IcsCalendarFolder> &folders)
{
    QStringList paths;
    for (const IcsCalendarFolder &folder : folders)
        paths.append(folder.path);
    {
        std::lock_guard lock(m_mutex);
        m_folders = folders;
    }
    m_found = 0;
    m_read = 0;
    m_lookPassedOver = false;
    m_underWay = !folders.isEmpty();
    writeNote(paths);
}

bool IcsFirstRead::reads(const QString &folderPath) const
{
    if (!m_underWay)
        return false;
    std::lock_guard lock(m_mutex);
    return std::any_of(m_folders.cbegin(), m_folders.cend(),
                       [&](const IcsCalendarFolder &folder) { return folder.path == folderPath; });
}

QList<IcsCalendarFolder> IcsFirstRead::folders() const
{
    std::lock_guard lock(m_mutex);
    return m_folders;
}

std::optional<IcsFirstRead::Progress> IcsFirstRead::progress() const
{
    if (!m_underWay)
        return std::nullopt;
    return Progress{m_read.load(), m_found.load()};
}

void IcsFirstRead::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_folders.clear();
    }
    m_underWay = false;
}

void IcsFirstRead::writeNote(const QStringList &folders) const
{
    if (m_notePath.isEmpty())
        return;
    if (folders.isEmpty()) {
        QFile::remove(m_notePath);
        return;
    }
    QString error;
    if (!AtomicFile::write(m_notePath, folders.join(QLatin1Char('\n')).toUtf8() + '\n', &error))
        qWarning("Calendar store: the note of the calendars read for the first time could not be written: %s",
                 qPrintable(error));
}
