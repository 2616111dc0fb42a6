#include "shell/commands/extcommands.h"

#include "core/settings/gudmanager.h"

QVariantList UtilExtEvent::getCommandArray()
{
    return GudManager::sharedManager()->arrayForKey(GudManager::kCommandArrayKey).value_or(QVariantList());
}

bool UtilExtEvent::setCommand(const QVariantMap &command)
{
    return GudManager::sharedManager()->appendToArray(command, GudManager::kCommandArrayKey);
}

bool UtilExtEvent::afterMove1hEventKey(const QString &eventKey)
{
    return setCommand({{ExtCommand::CMD_COMMAND, ExtCommand::CMD_MOVE1H}, {ExtCommand::CMD_KEY, eventKey}});
}

bool UtilExtEvent::afterCheckEventKey(const QString &eventKey)
{
    return setCommand({{ExtCommand::CMD_COMMAND, ExtCommand::CMD_CHECKON}, {ExtCommand::CMD_KEY, eventKey}});
}
