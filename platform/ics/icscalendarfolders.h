#pragma once

#include "core/store/eventcalendar.h"

#include <QList>
#include <QStringList>

// One calendar of IcsFolderStore: a sub-folder of a root.
struct IcsCalendarFolder
{
    EventCalendar calendar;
    QString path; // canonical
    QString root; // canonical
};

// Finds the calendars in the root folders: each sub-folder (never through a
// link) is one, named by its "displayname" file and coloured by its "color"
// file when they are there, writable when the folder is.
class IcsCalendarFolders
{
public:
    struct Found
    {
        QList<IcsCalendarFolder> folders; // by root, then by name
        QStringList watched;              // the roots and the folders
        bool everySource = true;          // every root could be read
    };

    explicit IcsCalendarFolders(QStringList roots);

    Found find() const;
    // Makes one local calendar in the first root (for a first start without
    // any); false when none was made.
    bool createFirst() const;

private:
    QStringList m_roots;
};
