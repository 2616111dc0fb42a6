#pragma once

// Calendar files written by the calendar store's tests.

#include "core/store/eventstore.h"
#include "platform/ics/icsfolderstore.h"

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

// The options of a store that the tests open on folders of their own: it
// makes nothing missing, keeps its cache at cachePath (none when empty) and
// may check behind a start from it.
inline IcsFolderStoreOptions storeOptions(const QString &cachePath, bool checkBehind = false)
{
    IcsFolderStoreOptions options;
    options.createMissing = false;
    options.cachePath = cachePath;
    options.checkBehind = checkBehind;
    return options;
}

// A day's events as a store answers them, each as "identifier|title|start|end",
// sorted: what two stores answer can be compared line by line.
inline QStringList dayOf(const EventStore &store, const QDate &day)
{
    QStringList lines;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt)))
        lines.append(QStringList{event.eventIdentifier(), event.title(), event.startDate().toString(Qt::ISODate),
                                 event.endDate().toString(Qt::ISODate)}
                         .join(QLatin1Char('|')));
    lines.sort();
    return lines;
}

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
