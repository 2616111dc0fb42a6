#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>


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
