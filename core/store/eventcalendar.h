#pragma once

#include <QString>

// One calendar of the store, as a value (a snapshot of its fields).
class EventCalendar
{
public:
    enum Type { Local = 0, CalDAV = 1, Exchange = 2, Subscription = 3, Birthday = 4 };

    EventCalendar() = default;
    EventCalendar(const QString &calendarIdentifier, const QString &title, bool allowsContentModifications,
                  const QString &color = {}, const QString &sourceTitle = {}, Type type = Local)
        : m_identifier(calendarIdentifier), m_title(title), m_sourceTitle(sourceTitle), m_color(color),
          m_type(type), m_writable(allowsContentModifications) {}

    bool isNull() const { return m_identifier.isEmpty(); }

    // Stable text, kept in settings; never holds ":".
    QString calendarIdentifier() const { return m_identifier; }
    QString title() const { return m_title; }
    // The title of the source (account) the calendar belongs to.
    QString sourceTitle() const { return m_sourceTitle; }
    // A colour name such as "#3a87ad"; empty when the calendar has none.
    QString color() const { return m_color; }
    Type type() const { return m_type; }
    bool allowsContentModifications() const { return m_writable; }

    bool operator==(const EventCalendar &other) const = default;

private:
    QString m_identifier;
    QString m_title;
    QString m_sourceTitle;
    QString m_color;
    Type m_type = Local;
    bool m_writable = false;
};
