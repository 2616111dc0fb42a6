#include "shell/commands/extcommands.h"

#include "core/calendar/eventmanager.h"
#include "core/checks/keyutil.h"
#include "core/moves/check2action.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExtCommands, "plovik.commands.queue")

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

bool TodayChanges::reflectTodayChanged()
{
    const bool ticks = takeRetChecks();
    const bool commands = takeCommands();
    return ticks || commands;
}

bool TodayChanges::takeRetChecks()
{
    const QVariantMap ticks = GudManager::sharedManager()->takeDictionary(SettingsKeys::GUD_RET_CHECKS);
    if (ticks.isEmpty())
        return false;
    const auto manager = EventManager::sharedManager();
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it) {
        const QString &key = it.key();
        if (!KeyUtil::isEventKey(key)) {
            qCWarning(lcExtCommands).noquote() << "tick skipped, not an event key:" << key.left(80);
            continue;
        }
        if (manager->getCheckWithEventkey(key))
            continue;
        manager->setCheckWithKey(key);
        CalendarEvent event = manager->eventWithEventkey(key);
        if (!event.isNull() && Check2Action::needCheck2ActionWithEvent(event))
            Check2Action::doCheck2ActionWithEvent(event, it.value().toDateTime());
    }
    return true;
}

bool TodayChanges::takeCommands()
{
    const QVariantList commands = GudManager::sharedManager()->takeArray(GudManager::kCommandArrayKey);
    if (commands.isEmpty())
        return false;
    const auto manager = EventManager::sharedManager();
    for (const QVariant &entry : commands) {
        const QVariantMap command = entry.toMap();
        const QString name = command.value(ExtCommand::CMD_COMMAND).toString();
        const QString key = command.value(ExtCommand::CMD_KEY).toString();
        if (!KeyUtil::isEventKey(key)) {
            qCWarning(lcExtCommands).noquote() << "command skipped, not an event key:" << name.left(40) << key.left(80);
            continue;
        }
        if (name == ExtCommand::CMD_MOVE1H) {
            if (m_moveLater)
                m_moveLater(key);
        } else if (name == ExtCommand::CMD_CHECKON) {
            manager->setCheckWithKey(key);
        } else if (name == ExtCommand::CMD_STARADD) {
            const CalendarEvent event = manager->eventWithEventkey(key);
            if (!event.isNull())
                manager->setStarWithEvent(event);
        } else if (name == ExtCommand::CMD_STARREMOVE) {
            manager->removeStarWithEventkey(key);
        } else {
            qCWarning(lcExtCommands).noquote() << "unknown command skipped:" << name.left(40);
        }
    }
    return true;
}
