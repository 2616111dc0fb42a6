#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <mutex>
#include <vector>

// A tick or star table: key text (EventKey or OldEventKey) to value text.
using KeyTable = QMap<QString, QString>;

// The tick table and the star table with their changed flag, safe to use from
// several threads: every call takes one lock, and readers on other threads get
// copies (snapshots) instead of references into the live tables.
//
// A reload builds the new tables aside; the changes not saved yet (also those
// made while it ran) are replayed on top of them when they are swapped in, so
// no change is lost to a load.
//
// The tables also know which of their copies (the files, the app group's
// copy of the ticks) hold them as they stand, so that a save writes only the
// copies that are behind.
class CheckTables
{
public:
    CheckTables() = default;
    CheckTables(const CheckTables &) = delete;
    CheckTables &operator=(const CheckTables &) = delete;

    // Ticks. An empty key changes nothing and marks nothing.
    void setCheck(const QString &key);
    void removeCheck(const QString &key);
    bool hasCheck(const QString &key) const;

    // Stars. A null value removes the key.
    void setStar(const QString &key, const QString &value);
    void removeStar(const QString &key);
    QString starValue(const QString &key) const; // null when absent
    bool hasStar(const QString &key) const;
    // Moves the value under oldKey to newKey as its count plus one ("*" counts
    // 0); false and no change when oldKey holds nothing.
    bool moveStarCountingUp(const QString &oldKey, const QString &newKey);

    // One key of one table and its value; a null value means absent.
    struct Entry
    {
        bool star = false; // the star table, else the tick table
        QString key;
        QString value;
    };
    // Reads and writes of several keys under one lock (see edit()).
    class Editor
    {
    public:
        QString starValue(const QString &key) const; // null when absent
        bool hasCheck(const QString &key) const;
        // Stores entry (a null value removes the key) and returns the entry
        // as it stood before. An empty key changes nothing.
        Entry write(const Entry &entry);

    private:
        friend class CheckTables;
        explicit Editor(CheckTables &tables) : m_tables(tables) {}
        CheckTables &m_tables;
    };
    // Runs work with the tables locked; its writes count as changes like
    // those of the single operations. work must not call back into the tables.
    void edit(const std::function<void(Editor &)> &work);

    // Keys sorting before dayText as plain text: keys of earlier days.
    QStringList starKeysBefore(const QString &dayText) const;
    QStringList starKeysWithTimesAtLeast(int times) const;
    // Drops the keys of days before dayText from both tables; not a change.
    void removeKeysBefore(const QString &dayText);
    // Replaces each key of both tables by rename(key) (kept when it returns the
    // same text); when two keys fall together one value survives.
    void renameKeys(const std::function<QString(const QString &)> &rename);
    // Empties both tables and marks them changed.
    void reset();

    KeyTable checks() const;
    KeyTable stars() const;

    bool isChanged() const;
    void setChanged(bool changed);

    // Copies of the tables kept elsewhere. A copy is behind while its table
    // differs from what it was last given (or read from it), and whenever
    // what it holds is not known.
    enum class Copy { TicksFile, StarsFile, GroupTicks };

    // Both tables at one moment, with which copies were behind then.
    struct Snapshot
    {
        KeyTable checks;
        KeyTable stars;
        bool isBehind(Copy copy) const { return behind[size_t(copy)]; }

    private:
        friend class CheckTables;
        std::array<quint64, 2> versions{};
        std::array<bool, 3> behind{};
    };
    Snapshot snapshot() const;
    // The copy now holds its table as it stood in snapshot.
    void markCopied(Copy copy, const Snapshot &snapshot);

    // Saving: takes a snapshot and clears the changed flag in one step. A
    // failed save calls markSaveFailed() so that the next one retries; it
    // answers true when the save before it succeeded (or none was made), so
    // that a run of failures is told once.
    Snapshot takeForSave();
    void markSaveSucceeded();
    [[nodiscard]] bool markSaveFailed();

    // Loading: swaps in the loaded tables and replays the changes not saved
    // yet on them (the tables then count as changed). holding: the copies
    // the loaded tables were read from.
    void finishReload(KeyTable checks, KeyTable stars, const std::vector<Copy> &holding = {});

    // The numeric reading of a star value: leading decimal digits, "*" and
    // other text read as 0, clamped to 32 bits.
    static int starTimes(const QString &value);
    // Values from files and other devices: "*" or up to nine decimal digits.
    static bool isAcceptableValue(const QString &value);

private:
    enum class Table { Checks, Stars };
    struct Change
    {
        Table table;
        QString key;
        QString value; // null: removal
        bool marksChanged = true;
    };

    void applyLocked(const Change &change);
    void writeLocked(const Change &change);
    KeyTable &tableLocked(Table table) { return table == Table::Checks ? m_checks : m_stars; }
    Snapshot snapshotLocked() const;
    static Table tableOf(Copy copy) { return copy == Copy::StarsFile ? Table::Stars : Table::Checks; }

    mutable std::mutex m_mutex;
    KeyTable m_checks;
    KeyTable m_stars;
    bool m_changed = false;
    // Each table's version goes up with every change of its content; a copy
    // remembers the version it holds (0: not known).
    std::array<quint64, 2> m_versions{1, 1};
    std::array<quint64, 3> m_copied{};
    // Changes since the last save began, and those of the save under way.
    std::vector<Change> m_unsaved;
    std::vector<Change> m_inFlight;
    bool m_saveFailing = false;
};
