#include "core/calendar/calendarselection.h"

CalendarSelection::Result CalendarSelection::select(const QList<Calendar> &calendars,
                                                    const QStringList &chosenIds,
                                                    const QStringList &chosenTitles,
                                                    bool recheckByTitle)
{
    Result result;
    QStringList ids = chosenIds;
    QList<int> unmatched;
    for (int i = 0; i < calendars.size(); ++i) {
        if (ids.contains(calendars.at(i).identifier)) {
            result.selected.append(i);
            ids.removeAll(calendars.at(i).identifier);
        } else {
            unmatched.append(i);
        }
    }

    QStringList titles = chosenTitles;
    for (int index : std::as_const(result.selected))
        titles.removeAll(calendars.at(index).title);

    if (!recheckByTitle)
        return result;

    if (!ids.isEmpty()) {
        for (int index : std::as_const(unmatched)) {
            const QString &title = calendars.at(index).title;
            if (!titles.contains(title))
                continue;
            result.selected.append(index);
            result.takenByTitle.append(title);
            titles.removeAll(title);
        }
    }
    result.missingTitles = titles;
    return result;
}
