#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Takes over, when the application becomes active, what other programs left
// in the app-group store while it was not: the ticks of "GUD_RET_CHECKS"
// (each with the check-to-action rewrite dated at its tick) and the command
// queue "GUD_COMMANDARRAY". Entries whose key is not a well-formed event key,
// or whose command is unknown, are skipped. Main thread.
//
// Nothing is lost and nothing is done twice, wherever the process is killed.
// The entries are read, not taken, and applied to the tables; the tables are
// saved; then exactly the entries applied are removed, in one write of the
// app-group file that also records each change of the calendar still to be
// made (a tick's rewrite, a move) under "GUD_COMMANDS_IN_FLIGHT", with the
// start its occurrence has now. Such a change is made only while the
// occurrence still starts there, and its record goes once it is made and the
// tables are saved. Entries applied again after a kill change nothing (ticks
// and stars are set, not counted), and a change of the calendar made before
// a kill is not made again.
class TodayChanges
{
public:
    // Moves the occurrence of eventKey an hour (all-day: a day) later, but
    // only while it starts at from.
    using Move = std::function<void(const QString &eventKey, const QDateTime &from)>;
    // Runs work on the main thread after the pass.
    using Later = std::function<void(std::function<void()> work)>;

    TodayChanges(Move move, Later later) : m_move(std::move(move)), m_later(std::move(later)) {}

    // True when anything was taken over (the tables may have changed).
    bool reflectTodayChanged();

private:
    void applyTicks(const QVariantMap &ticks, QVariantList *records);
    void applyCommands(const QVariantList &commands, QVariantList *records);
    bool removeTaken(const QVariantMap &ticks, const QVariantList &commands, const QVariantList &records);
    void run(const QVariantMap &record);
    void rewrite(const QVariantMap &record);
    void finish(const QString &id);

    Move m_move;
    Later m_later;
    // Records run or waiting to run in this process.
    QSet<QString> m_running;
};
