#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Finishes or takes back the commits that a killed process of this
// installation recorded (IcsCommitRecord). A commit is finished when every
// file of it is as the commit left it or as it wanted it, and taken back
// when every file it changed can be proven to hold its own new text (or
// the version it took out); another program's change in between wins. A
// commit that can be neither finished nor taken back whole is left as it
// is, but for another program's version that it had taken out, which goes
// back: a doubled event can be deleted by the user, a lost one cannot. No
// file is touched on the word of a record alone: each is compared with the
// hash of the new text the record names, or with the stamp of the version
// the commit read.
class IcsCommitRecovery
{
public:
    struct Outcome
    {
        QStringList touched; // calendar files written, removed or put back
        int recovered = 0;   // records acted on
        int opened = 0;      // records opened
    };

    // The records in folder that no live process holds, each only when this
    // machine wrote it, every file it names lies in a folder that
    // isCalendarFolder accepts (the others stay for a store that has their
    // calendars) and on the file system it lay on then. At most maxRecords
    // are opened a call, the newest first; each folder written in is
    // synced once. A record whose folders are all gone goes once it is
    // older than oldAge. A folder of records that is a link is not read.
    static Outcome recover(const QString &folder, const std::function<bool(const QString &path)> &isCalendarFolder,
                           int maxRecords = 64, std::chrono::seconds oldAge = kOldAge);

    // Records whose calendar folders are all gone are kept this long (a
    // calendar may be away for a while: a disk not mounted, a sync tool
    // that has not made it yet).
    static constexpr std::chrono::seconds kOldAge{180 * 24 * 3600};
};
