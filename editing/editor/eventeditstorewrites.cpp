#include "editing/editor/eventeditstorewrites.h"

#include "core/calendar/eventmanager.h"
#include "editing/editor/eventeditdraft.h"

bool EventEditStoreWrites::save(EventSpan span)
{
    bindToCurrentStore();
    const std::shared_ptr<EventManager> manager = EventManager::sharedManager();
    CalendarEvent saved = m_draft.edited();
    if (!manager->eventSave(saved, span) || !manager->commitEvent())
        return false;
    m_draft.edited() = saved;
    saveStar(saved);
    return true;
}

bool EventEditStoreWrites::remove(EventSpan span)
{
    bindToCurrentStore();
    return EventManager::sharedManager()->eventRemove(m_draft.opened(), span);
}

void EventEditStoreWrites::bindToCurrentStore()
{
    if (const std::shared_ptr<EventStore> store = EventManager::sharedManager()->eventStore())
        m_draft.bindTo(*store);
}

void EventEditStoreWrites::saveStar(const CalendarEvent &saved)
{
    const std::shared_ptr<EventManager> manager = EventManager::sharedManager();
    if (m_draft.star())
        manager->setStarWithEvent(saved);
    else
        manager->removeStarWithEvent(saved);
    // A star keyed by the start it had when opened does not follow a move.
    if (!m_draft.isNew() && (!m_draft.star() || m_draft.opened().startDate() != saved.startDate()))
        manager->removeStarWithEvent(m_draft.opened());
}
