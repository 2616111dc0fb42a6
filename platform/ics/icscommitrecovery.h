#pragma once

#include <QString>
#include <QStringList>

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
    };

    // The records in folder that no live process holds, each only when
    // every file it names lies in a folder that isCalendarFolder accepts
    // (the others stay for a store that has their calendars). At most
    // maxRecords a call; each folder written in is synced once.
    static Outcome recover(const QString &folder, const std::function<bool(const QString &path)> &isCalendarFolder,
                           int maxRecords = 64);
};
