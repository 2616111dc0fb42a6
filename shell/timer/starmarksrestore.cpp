#include "shell/timer/starmarksrestore.h"

#include "core/calendar/eventmanager.h"

void StarMarksRestore::restore(const KeyTable &after) const
{
    const auto manager = EventManager::sharedManager();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!m_before.contains(it.key()))
            manager->removeStarWithEventkey(it.key());
    }
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        if (after.value(it.key()) != it.value() || !after.contains(it.key()))
            manager->setStarWithEventkey(it.key(), it.value());
    }
    // A failed save keeps the tables changed for the next one.
    (void)manager->autoSaveCheck();
}
