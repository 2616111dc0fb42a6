#pragma once

#include <QString>

// The store's event identifiers: "<calendarId>:<UID>" for an event or series,
// "<calendarId>:<UID>/RID=<RECURRENCE-ID>" for a detached occurrence.
struct EventIdentifier
{
    QString calendarIdentifier;
    QString uid;
    QString recurrenceId; // empty for the event or series itself

    static QString make(QStringView calendarIdentifier, QStringView uid, QStringView recurrenceId = {});
    // False when the text is not of that form.
    static bool parse(const QString &text, EventIdentifier *out);

    QString toString() const { return make(calendarIdentifier, uid, recurrenceId); }
};
