#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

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

    // Saving: takes copies of both tables and clears the changed flag in one
    // step. A failed save calls markSaveFailed() so that the next one retries.
    struct Snapshot
    {
        KeyTable checks;
        KeyTable stars;
    };
    Snapshot takeForSave();
    void markSaveSucceeded();
    void markSaveFailed();

    // Loading: swaps in the loaded tables and replays the changes not saved
    // yet on them (the tables then count as changed).
    void finishReload(KeyTable checks, KeyTable stars);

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

    mutable std::mutex m_mutex;
    KeyTable m_checks;
    KeyTable m_stars;
    bool m_changed = false;
    // Changes since the last save began, and those of the save under way.
    std::vector<Change> m_unsaved;
    std::vector<Change> m_inFlight;
};
