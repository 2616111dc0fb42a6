#pragma once

#include "core/checks/checktables.h"

#include <memory>

// Saving and loading the tick and star tables: the two table files, the copy
// in the app-group store for the widget and the watch, and the cloud copy
// shared with the user's other devices.
//
// One process-wide busy flag keeps saves and loads from overlapping: a call
// that finds it set runs again 0.5 s later (on the main thread when its own
// thread runs no event loop), as long as its tables still exist.
class CheckPersistence
{
public:
    enum class Outcome {
        Done,     // every file was written (save) or the tables were replaced (load)
        Deferred, // another save or load was running; this one repeats later
        Failed,   // a table file could not be written; the tables stay changed
    };

    // Writes the copies behind their tables (a tick leaves the star file
    // alone) and, while the cloud copy is on, both tables with the time of
    // the save in one write of the cloud store.
    [[nodiscard]] static Outcome saveCheck(const std::shared_ptr<CheckTables> &tables);
    [[nodiscard]] static Outcome loadCheck(const std::shared_ptr<CheckTables> &tables);
    // saveCheck only when the tables changed since the last save.
    [[nodiscard]] static Outcome autoSaveCheck(const std::shared_ptr<CheckTables> &tables);
    // Both tables and the time of the copy to the app-group store.
    static void saveGUDCheck(CheckTables &tables);

    // Waits for a running save or load to end, then saves: for the moment
    // before the wrapper is rebuilt, when a deferred save would come too late.
    [[nodiscard]] static Outcome saveCheckNow(const std::shared_ptr<CheckTables> &tables);
    // Likewise for a load whose result is needed at once (the key migrations).
    // Always loads: a missing or unreadable file gives an empty table.
    static void loadCheckNow(const std::shared_ptr<CheckTables> &tables);

    // A time text ("yyyyMMdd HH:mm:ss") that can be used: a real date and
    // time, not later than a day from now. Others count as absent.
    static bool isDateTimeFullText(const QString &text);
};
