#pragma once

// Calendar files written by the calendar store's tests.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cctype>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

namespace icstest {

// A calendar file around the given components, with CRLF line ends.
inline QByteArray calendar(const QByteArray &body)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + body;
    if (!text.endsWith("\n"))
        text += "\r\n";
    text += "END:VCALENDAR\r\n";
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return text;
}

// One VEVENT of uid with the given lines ("\n" between them).
inline QByteArray event(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260101T000000Z\n" + lines + "\nEND:VEVENT\n";
}

// The names of the files a store reads from disk, told through its
// fileRead option on its reading threads.
class FilesRead
{
public:
    void operator()(const QString &path)
    {
        {
            std::lock_guard lock(m_mutex);
            m_names.append(QFileInfo(path).fileName());
        }
        if (whileReading)
            whileReading(path);
    }
    // The names read since the last take, sorted.
    QStringList take()
    {
        std::lock_guard lock(m_mutex);
        QStringList names = std::exchange(m_names, {});
        names.sort();
        return names;
    }

    std::function<void(const QString &path)> whileReading; // on the reading thread

private:
    std::mutex m_mutex;
    QStringList m_names;
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A case's name as a test name: its words run together, each capitalised.
inline std::string testName(const char *text)
{
    std::string name;
    bool wordStart = true;
    for (const char *c = text; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = false;
    }
    return name;
}

} // namespace icstest
