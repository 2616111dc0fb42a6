#include "shell/commands/todaychanges.h"

#include "core/calendar/eventmanager.h"
#include "core/checks/keyutil.h"
#include "core/foundation/outsidetext.h"
#include "core/moves/check2action.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "shell/commands/extcommands.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcTodayChanges, "plovik.commands.queue")

namespace {

const QString &kTicksKey = SettingsKeys::GUD_RET_CHECKS;
const QString &kQueueKey = SettingsKeys::GUD_COMMANDARRAY;
const QString &kInFlightKey = SettingsKeys::GUD_COMMANDS_IN_FLIGHT;

// A record in flight: CMD_COMMAND (a move, or a tick's rewrite), CMD_KEY,
// and these.
const QString kId = QStringLiteral("CMD_ID");
const QString kFrom = QStringLiteral("CMD_FROM"); // the occurrence's start when taken
const QString kAt = QStringLiteral("CMD_AT");     // the time of a tick
const QString kCheckRewrite = QStringLiteral("CMD_CHECK2ACTION");

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeOf(const QVariantMap &record, const QString &field)
{
    return QDateTime::fromString(record.value(field).toString(), Qt::ISODateWithMs);
}

QVariantMap newRecord(const QString &command, const QString &key, const QDateTime &from, const QDateTime &at = {})
{
    return {
        {kId, QString::number(QRandomGenerator::system()->generate64(), 16)},
        {ExtCommand::CMD_COMMAND, command},
        {ExtCommand::CMD_KEY, key},
        {kFrom, timeText(from)},
        {kAt, timeText(at)},
    };
}

// current without the entries taken from it: at its head, where appends
// leave them; otherwise each taken entry's first equal one.
QVariantList withoutTaken(QVariantList current, const QVariantList &taken)
{
    if (current.mid(0, taken.size()) == taken)
        return current.mid(taken.size());
    for (const QVariant &entry : taken) {
        const qsizetype at = current.indexOf(entry);
        if (at >= 0)
            current.removeAt(at);
    }
    return current;
}

void putOrRemove(QVariantMap *values, const QString &key, const QVariant &value, bool empty)
{
    if (empty)
        values->remove(key);
    else
        values->insert(key, value);
}

bool isKey(const QString &key, const QString &what)
{
    if (KeyUtil::isEventKey(key))
        return true;
    qCWarning(lcTodayChanges).noquote() << what << "skipped, not an event key:" << OutsideText::forLog(key, 80);
    return false;
}

} // namespace

bool TodayChanges::reflectTodayChanged()
{
    const auto gud = GudManager::sharedManager();
    const QVariant queued = gud->objectForKey(kQueueKey);
    const QVariantMap ticks = gud->dictionaryForKey(kTicksKey).value_or(QVariantMap());
    const QVariantList commands = KeyValueStore::toArray(queued).value_or(QVariantList());
    // Changes a pass cut short (by a kill) left to be made.
    const QVariantList earlier = gud->arrayForKey(kInFlightKey).value_or(QVariantList());

    QVariantList records;
    if (!ticks.isEmpty() || queued.isValid()) {
        applyTicks(ticks, &records);
        applyCommands(commands, &records);
        // Saved before the entries go: applied again after a kill, they change nothing.
        if (EventManager::sharedManager()->autoSaveCheckNow() == EventManager::Outcome::Failed) {
            qCWarning(lcTodayChanges) << "ticks and stars from outside not saved; their entries stay for the next time";
            return true;
        }
        if (!removeTaken(ticks, commands, records)) {
            qCWarning(lcTodayChanges) << "entries from outside not removed; they stay for the next time";
            records.clear();
        }
    }
    for (const QVariant &record : earlier + records)
        run(record.toMap());
    return !ticks.isEmpty() || !commands.isEmpty() || !earlier.isEmpty();
}

void TodayChanges::applyTicks(const QVariantMap &ticks, QVariantList *records)
{
    const auto manager = EventManager::sharedManager();
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it) {
        const QString &key = it.key();
        if (!isKey(key, QStringLiteral("tick")) || manager->getCheckWithEventkey(key))
            continue;
        const CalendarEvent event = manager->eventWithEventkey(key);
        if (!event.isNull() && Check2Action::needCheck2ActionWithEvent(event)) {
            // Ticked with its rewrite, once the entry is taken.
            records->append(newRecord(kCheckRewrite, key, event.startDate(), it.value().toDateTime()));
            continue;
        }
        manager->setCheckWithKey(key);
    }
}

void TodayChanges::applyCommands(const QVariantList &commands, QVariantList *records)
{
    const auto manager = EventManager::sharedManager();
    for (const QVariant &entry : commands) {
        const QVariantMap command = entry.toMap();
        const QString name = command.value(ExtCommand::CMD_COMMAND).toString();
        const QString key = command.value(ExtCommand::CMD_KEY).toString();
        if (!isKey(key, QStringLiteral("command %1").arg(name.left(40))))
            continue;
        if (name == ExtCommand::CMD_MOVE1H) {
            // Moved after the pass, from where it starts now.
            const CalendarEvent event = manager->eventWithEventkey(key);
            if (event.isNull())
                qCInfo(lcTodayChanges).noquote() << "no event to move for" << OutsideText::forLog(key, 80);
            else
                records->append(newRecord(name, key, event.startDate()));
        } else if (name == ExtCommand::CMD_CHECKON) {
            manager->setCheckWithKey(key);
        } else if (name == ExtCommand::CMD_STARADD) {
            const CalendarEvent event = manager->eventWithEventkey(key);
            if (!event.isNull())
                manager->setStarWithEvent(event);
        } else if (name == ExtCommand::CMD_STARREMOVE) {
            manager->removeStarWithEventkey(key);
        } else {
            qCWarning(lcTodayChanges).noquote() << "unknown command skipped:" << OutsideText::forLog(name, 40);
        }
    }
}

bool TodayChanges::removeTaken(const QVariantMap &ticks, const QVariantList &commands, const QVariantList &records)
{
    return GudManager::sharedManager()->modify({kTicksKey, kQueueKey, kInFlightKey}, [&](const QVariantMap &current) {
        QVariantMap next = current;
        // A key ticked again meanwhile keeps its newer entry.
        QVariantMap ticksLeft = current.value(kTicksKey).toMap();
        for (auto it = ticks.cbegin(); it != ticks.cend(); ++it) {
            if (ticksLeft.value(it.key()) == it.value())
                ticksLeft.remove(it.key());
        }
        putOrRemove(&next, kTicksKey, ticksLeft, ticksLeft.isEmpty());
        // Commands appended meanwhile stay.
        const QVariantList queueLeft = withoutTaken(current.value(kQueueKey).toList(), commands);
        putOrRemove(&next, kQueueKey, queueLeft, queueLeft.isEmpty());
        const QVariantList inFlight = current.value(kInFlightKey).toList() + records;
        putOrRemove(&next, kInFlightKey, inFlight, inFlight.isEmpty());
        return next;
    });
}

void TodayChanges::run(const QVariantMap &record)
{
    const QString id = record.value(kId).toString();
    if (m_running.contains(id))
        return;
    m_running.insert(id);
    const QString command = record.value(ExtCommand::CMD_COMMAND).toString();
    if (command == kCheckRewrite) {
        rewrite(record);
    } else if (command == ExtCommand::CMD_MOVE1H && m_move) {
        const QString key = record.value(ExtCommand::CMD_KEY).toString();
        const QDateTime from = timeOf(record, kFrom);
        m_later([this, id, key, from] {
            m_move(key, from);
            finish(id);
        });
    } else {
        finish(id);
    }
}

void TodayChanges::rewrite(const QVariantMap &record)
{
    const auto manager = EventManager::sharedManager();
    const QString key = record.value(ExtCommand::CMD_KEY).toString();
    CalendarEvent event = manager->eventWithEventkey(key);
    // Where it no longer starts as when it was taken, the rewrite was made
    // (its tick saved with it, before the store took it).
    if (!event.isNull() && event.startDate() == timeOf(record, kFrom)) {
        manager->setCheckWithKey(key);
        if (Check2Action::needCheck2ActionWithEvent(event))
            Check2Action::doCheck2ActionWithEvent(event, timeOf(record, kAt));
        if (EventManager::sharedManager()->autoSaveCheckNow() == EventManager::Outcome::Failed) {
            qCWarning(lcTodayChanges) << "a tick from outside not saved; it is made again next time";
            m_running.remove(record.value(kId).toString());
            return;
        }
    }
    finish(record.value(kId).toString());
}

void TodayChanges::finish(const QString &id)
{
    const bool removed = GudManager::sharedManager()->modify(kInFlightKey, [&](const QVariant &current) {
        QVariantList left;
        for (const QVariant &entry : current.toList()) {
            if (entry.toMap().value(kId).toString() != id)
                left.append(entry);
        }
        return left.isEmpty() ? QVariant() : QVariant(left);
    });
    // A record that stayed is not run again by this process.
    if (removed)
        m_running.remove(id);
}
