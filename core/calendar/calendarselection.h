#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which calendars the lists show: the chosen identifiers, and, once per
// foreground, a recheck by title for chosen calendars whose identifier is gone
// (a calendar re-created by a sync tool gets a new identifier but keeps its
// title).
class CalendarSelection
{
public:
    struct Calendar
    {
        QString identifier;
        QString title;
    };

    struct Result
    {
        // Indexes into the calendars given, in the order shown: the chosen
        // ones in store order, then those taken by title.
        QList<int> selected;
        // Titles of calendars taken by title, in store order.
        QStringList takenByTitle;
        // Chosen titles that no calendar has any longer, in stored order.
        QStringList missingTitles;
    };

    // chosenIds and chosenTitles are the two parallel stored arrays.
    static Result select(const QList<Calendar> &calendars, const QStringList &chosenIds,
                         const QStringList &chosenTitles, bool recheckByTitle);
};
