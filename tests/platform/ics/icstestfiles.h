#pragma once

// Calendar files written by the calendar store's tests.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cctype>
#include <string>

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
