#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <ostream>

// Readable Qt values in GoogleTest failure messages. Found by argument-
// dependent lookup, so every test that compares these types must see them:
// the tests' precompiled header includes this file.

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << "b\"" << bytes.toStdString() << '"';
}

inline void PrintTo(const QDate &date, std::ostream *out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}

inline void PrintTo(const QTime &time, std::ostream *out)
{
    *out << (time.isValid() ? time.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString()
                            : std::string("(invalid time)"));
}

// With its offset, so that two equal wall times in different zones differ.
inline void PrintTo(const QDateTime &moment, std::ostream *out)
{
    *out << (moment.isValid() ? moment.toString(Qt::ISODateWithMs).toStdString()
                              : std::string("(invalid date-time)"));
}

inline void PrintTo(const QVariant &value, std::ostream *out)
{
    if (!value.isValid()) {
        *out << "QVariant()";
        return;
    }
    *out << "QVariant(" << value.typeName() << ", ";
    if (value.canConvert<QString>())
        PrintTo(value.toString(), out);
    else
        *out << "...";
    *out << ')';
}
