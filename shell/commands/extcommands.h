#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The commands that other programs sharing the app group (the widget, the
// reminders' actions) leave for the application in "GUD_COMMANDARRAY", in
// order: each a dictionary {CMD_COMMAND: one of the command texts, CMD_KEY:
// an event key}.
namespace ExtCommand {
inline const QString CMD_COMMAND = QStringLiteral("CMD_COMMAND");
inline const QString CMD_KEY = QStringLiteral("CMD_KEY");
inline const QString CMD_MOVE1H = QStringLiteral("CMD_MOVE1H");
inline const QString CMD_CHECKON = QStringLiteral("CMD_CHECKON");
inline const QString CMD_STARADD = QStringLiteral("CMD_STARADD");
inline const QString CMD_STARREMOVE = QStringLiteral("CMD_STARREMOVE");
} // namespace ExtCommand

// The writers' side of the queue, as the other programs have it.
class UtilExtEvent
{
public:
    // A copy of the queue; empty when there is none.
    static QVariantList getCommandArray();
    // Appends one command in a step no other writer can interleave with;
    // false when it could not be kept.
    static bool setCommand(const QVariantMap &command);
    static bool afterMove1hEventKey(const QString &eventKey);
    static bool afterCheckEventKey(const QString &eventKey);
};

// Takes over, when the application becomes active, what was left in the
// app-group store while it was not: the ticks of "GUD_RET_CHECKS" (each
// with the check-to-action rewrite dated at its tick) and the command queue.
// Both are read and removed in one step each, so an entry another process
// adds meanwhile is either taken now or stays for the next time. Entries
// whose key is not a well-formed event key, or whose command is unknown,
// are skipped. Main thread.
class TodayChanges
{
public:
    // Runs a "CMD_MOVE1H" on the main thread after the pass.
    using LaterMove = std::function<void(const QString &eventKey)>;
    explicit TodayChanges(LaterMove moveLater) : m_moveLater(std::move(moveLater)) {}

    // True when either held anything.
    bool reflectTodayChanged();

private:
    bool takeRetChecks();
    bool takeCommands();

    LaterMove m_moveLater;
};
