#include "shell/timer/starcarryover.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/moves/eventutil.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/overlayhost.h"
#include "shell/timer/laststartday.h"
#include "shell/timer/starmarksrestore.h"

void StarCarryOver::forwardStarEvents()
{
    if (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_STAR_HIDE) == 1) {
        LastStartDay::setLastStart();
        return;
    }
    if (LastStartDay::isDiffLastStart())
        forwardStarEvents_exec();
}

void StarCarryOver::forwardStarEvents_exec()
{
    // A refused save can rebuild the wrapper, so each step asks for the one in use.
    const auto wrapper = [] { return EventManager::sharedManager(); };
    const auto batchWrapper = wrapper();
    const StarMarksRestore restore(batchWrapper->dicStars());
    int moved = 0;
    int notMoved = 0;
    bool rebuilt = false;
    EventUtil eventUtil;
    for (const QString &key : batchWrapper->eventKeysPastStars()) {
        const auto manager = wrapper();
        // A ticked event keeps its star until it expires.
        if (manager->getCheckWithEventkey(key))
            continue;
        CalendarEvent event = manager->eventWithEventkey(key);
        if (event.isNull())
            continue;
        const QDateTime start = event.startDate();
        eventUtil.moveTodayEvent(event);
        // A refused save that rebuilt the wrapper dropped the moves staged
        // before it with the old store, though their stars had gone along.
        if (wrapper() != batchWrapper) {
            rebuilt = true;
            break;
        }
        if (event.startDate() == start)
            ++notMoved;
        else
            ++moved;
        wrapper()->removeStarWithEventkey(key);
    }
    const auto committer = wrapper();
    if (rebuilt || !committer->commitEvent()) {
        // Nothing moved in the store: the stars go back and the day stays unhandled.
        restore.restore(committer->dicStars());
        return;
    }

    for (const QString &key : wrapper()->eventKeysExpirationStars())
        wrapper()->removeStarWithEventkey(key);

    if (moved >= 1) {
        m_lists.allEventReload();
        m_overlays.toastOnMainThreadMsg(L(QStringLiteral("STARS_MOVED")));
    }
    if (notMoved >= 1) {
        m_lists.allEventReload();
        m_overlays.toastOnMainThreadMsg(L(QStringLiteral("STARS_NOT_MOVED")).arg(notMoved));
    }
    // A failed save keeps the tables changed for the next one.
    if (moved + notMoved > 0)
        (void)wrapper()->autoSaveCheck();
    LastStartDay::setLastStart();
}
