#pragma once

#include <QString>

// A failure of the calendar store, as a value: a code the application reacts
// to and a description it shows the user ("[code] description").
class StoreError
{
public:
    enum Code {
        None = 0,
        NoCalendar = 1,            // the calendar is missing, or a new event has none
        DatesInverted = 4,         // end before start
        IoFailure = 5,             // reading or writing a file failed
        CalendarReadOnly = 6,      // the calendar does not allow changes
        OccurrenceCollision = 10,  // one occurrence moved onto the day of another of its series
        StaleData = 11,            // changed on disk since read, or from an earlier store instance
    };

    StoreError() = default;
    StoreError(int code, const QString &localizedDescription)
        : m_code(code), m_description(localizedDescription) {}

    // An error of a known code with its standard description; for IoFailure the
    // detail (the system's reason) is appended.
    static StoreError make(Code code, const QString &detail = {});

    bool isError() const { return m_code != None; }
    int code() const { return m_code; }
    QString localizedDescription() const { return m_description; }

private:
    int m_code = None;
    QString m_description;
};
