#include "core/calendar/eventkeymigration.h"

#include "core/calendar/eventfinder.h"
#include "core/calendar/eventmarks.h"
#include "core/checks/keyutil.h"
#include "core/settings/userdefmanager.h"

EventKeyMigration::EventKeyMigration(EventMarks &marks, EventFinder &finder) : m_marks(marks), m_finder(finder) {}

void EventKeyMigration::dataMigration()
{
    using Outcome = CheckPersistence::Outcome;
    const std::shared_ptr<CheckTables> &tables = m_marks.tables();
    auto settings = UserDefManager::sharedManager();
    const QString ridStep = QStringLiteral("DM_V5_0_0a");
    if (settings->stringForKey(ridStep).isNull()) {
        CheckPersistence::loadCheckNow(tables);
        tables->renameKeys([](const QString &key) {
            const qsizetype rid = key.indexOf(QStringLiteral("/RID="));
            return rid >= 0 ? key.left(rid) : key;
        });
        // A step counts as done only once its keys are on disk; else it
        // runs again at the next start (it changes nothing twice).
        if (CheckPersistence::saveCheckNow(tables) == Outcome::Done)
            settings->setString(ridStep, ridStep);
    }
    const QString keyStep = QStringLiteral("DM_V5_0_6");
    if (settings->stringForKey(keyStep).isNull()) {
        CheckPersistence::loadCheckNow(tables);
        for (const QString &key : tables->checks().keys()) {
            if (!KeyUtil::isOldEventKey(key))
                continue;
            const CalendarEvent event = m_finder.eventWithOldEventkey(key);
            if (!event.isNull())
                m_marks.setCheckWithEvent(event, event.startDate());
        }
        for (const QString &key : tables->stars().keys()) {
            if (!KeyUtil::isOldEventKey(key))
                continue;
            const CalendarEvent event = m_finder.eventWithOldEventkey(key);
            if (!event.isNull())
                m_marks.setStarWithEvent(event);
        }
        if (CheckPersistence::saveCheckNow(tables) == Outcome::Done)
            settings->setString(keyStep, keyStep);
    }
}
