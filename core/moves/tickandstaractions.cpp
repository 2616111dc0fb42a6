#include "core/moves/tickandstaractions.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/localizer.h"
#include "core/moves/check2action.h"
#include "core/moves/eventutil.h"
#include "core/moves/starforwardcheck.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"

namespace {

constexpr int kCancelMarkCount = 6;

// Whether to ask if a just ticked event was done yesterday: check-to-action
// is on, it is still the morning (before the first time band ends), the
// question is not switched off, the event starts today and it is starred.
bool morningQuestionApplies(const CalendarEvent &event)
{
    const auto settings = UserDefManager::sharedManager();
    if (settings->integerForKey(SettingsKeys::USERDEF_C2A_ON) == 0)
        return false;
    const int hour = DateUtil().getHourAtDate(Clock::now());
    const int bandEnd =
        UtilZurasiStrChange::timezoneValue(int(settings->integerForKey(SettingsKeys::USERDEF_ZURASI_TIMEZONE1)));
    if (!(100 * hour < 100 * (bandEnd / 60) + bandEnd % 60))
        return false;
    const QVariant asking = settings->objectForKey(SettingsKeys::USERDEF_STAR_BACK2YEST);
    if (asking.isValid() && settings->integerForKey(SettingsKeys::USERDEF_STAR_BACK2YEST) != 1)
        return false;
    return EventUtil().isToday(event) && EventManager::sharedManager()->getStarWithEvent(event);
}

} // namespace

bool TickAndStarActions::isTicked(const CalendarEvent &event, const QDateTime &day) const
{
    return EventManager::sharedManager()->getCheckWithEvent(event, day);
}

std::optional<TickAndStarActions::Tick> TickAndStarActions::tick(const CalendarEvent &event, const QDateTime &day)
{
    if (event.isNull())
        return std::nullopt;
    // Its reminders go before the rewrite can move the start they are keyed by.
    EventManager::sharedManager()->cancelNotificationEvent(event);
    CalendarEvent ticked = event;
    check2action(ticked);
    // A start moved by the rewrite takes the tick to its own day.
    const QDateTime tickDay = ticked.startDate() == event.startDate() ? day : ticked.startDate();
    // Asked again: a failed rewrite may have replaced the wrapper.
    EventManager::sharedManager()->setCheckWithEvent(ticked, tickDay);
    const bool question = morningQuestionApplies(ticked);
    // A failed save keeps the tables changed: the next save writes them.
    (void)EventManager::sharedManager()->autoSaveCheck();
    return Tick{true, ticked, tickDay, question};
}

std::optional<TickAndStarActions::Tick> TickAndStarActions::untick(const CalendarEvent &event, const QDateTime &day)
{
    if (event.isNull())
        return std::nullopt;
    const auto manager = EventManager::sharedManager();
    manager->removeCheckWithEvent(event, day);
    (void)manager->autoSaveCheck();
    return Tick{false, event, day, false};
}

void TickAndStarActions::check2action(CalendarEvent &event)
{
    if (!Check2Action::needCheck2ActionWithEvent(event))
        return;
    storeWorkBegins();
    // A refused save or commit leaves the event as it was; the wrapper told the user.
    (void)Check2Action::doCheck2ActionWithEvent(event, QDateTime());
}

void TickAndStarActions::storeWorkBegins() const
{
    if (m_storeWorkBegins)
        m_storeWorkBegins();
}

std::optional<TickAndStarActions::Star> TickAndStarActions::toggleStar(const CalendarEvent &event,
                                                                       const QString &dayText)
{
    if (event.isNull())
        return std::nullopt;
    const auto manager = EventManager::sharedManager();
    const bool starred = !manager->getStarWithEvent(event);
    if (starred)
        manager->setStarWithEvent(event);
    else
        manager->removeStarWithEvent(event);
    (void)manager->autoSaveCheck();
    CalendarEvent carried = event;
    StarForwardCheck::checkStarAndForwardEvent(carried, dayText);
    return Star{starred, carried};
}

bool TickAndStarActions::takesCancelMark(const CalendarEvent &event)
{
    return !event.isNull() && EventManager::isAvailableCalendar(event.calendar())
           && EventManager::sharedManager()->canStarEvent(event);
}

std::optional<TickAndStarActions::Tick> TickAndStarActions::cancelMark(const CalendarEvent &event,
                                                                       const QDateTime &day)
{
    if (!takesCancelMark(event))
        return std::nullopt;
    storeWorkBegins();
    // Withdrawn and saved like an ordinary tick.
    EventManager::sharedManager()->cancelNotificationEvent(event);
    const qint64 choice = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_CxA_TITLE);
    const QString mark = choice >= 0 && choice < kCancelMarkCount
                             ? L(QStringLiteral("SETTINGS_CxA_TITLE%1").arg(choice + 1))
                             : QString();
    CalendarEvent marked = event;
    marked.setTitle(QStringLiteral("%1 %2").arg(mark, event.title()));
    // The wrapper reports a refused save or commit; the tick stands either way.
    if (EventManager::sharedManager()->eventSave(marked, EventSpan::ThisEvent))
        (void)EventManager::sharedManager()->commitEvent();
    EventManager::sharedManager()->setCheckWithEvent(marked, day);
    (void)EventManager::sharedManager()->autoSaveCheck();
    return Tick{true, marked, day, false};
}
