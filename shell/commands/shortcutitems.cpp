#include "shell/commands/shortcutitems.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/outsidetext.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/util/useractivity.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShortcuts, "plovik.commands.shortcuts")

namespace {

enum Item { AllDay, Add, Morning, Afternoon, Evening, Speech };

constexpr int kTimeAllDay = 1;
constexpr int kTimeDefault = 2;
constexpr int kTimeFirstBand = 3;
constexpr int kTimeLastBand = 6;
constexpr int kTimeSpeech = 7;

} // namespace

const QList<ShortcutItem> &ShortcutItems::all()
{
    static const QList<ShortcutItem> items = {
        {QStringLiteral("all-day"), QStringLiteral("plovik.1"), QStringLiteral("smenu_All-day"), kTimeAllDay, false},
        {QStringLiteral("add"), QStringLiteral("typetype"), QStringLiteral("smenu_addschedule"), kTimeDefault, false},
        {QStringLiteral("morning"), QStringLiteral("typetype"), QStringLiteral("smenu_morning"), 3, false},
        {QStringLiteral("afternoon"), QStringLiteral("typetype"), QStringLiteral("smenu_afternoon"), 4, false},
        {QStringLiteral("evening"), QStringLiteral("typetype"), QStringLiteral("smenu_evening"), 5, false},
        {QStringLiteral("speech"), QStringLiteral("typetype"), QStringLiteral("smenu_speech"), kTimeSpeech, true},
    };
    return items;
}

const QStringList &ShortcutItems::names()
{
    static const QStringList names = [] {
        QStringList list;
        for (const ShortcutItem &item : all())
            list.append(item.name);
        return list;
    }();
    return names;
}

QList<ShortcutItem> ShortcutItems::itemsForSetting(qint64 value)
{
    QList<Item> chosen;
    switch (value) {
    case 0: chosen = {Afternoon, Morning, Add, AllDay}; break;
    case 1: chosen = {Evening, Afternoon, Morning, AllDay}; break;
    case 2: chosen = {Evening, Afternoon, Morning, Add}; break;
    case 3: chosen = {Speech, Add, AllDay}; break;
    default: chosen = {AllDay, Morning, Afternoon, Evening}; break;
    }
    QList<ShortcutItem> items;
    for (Item item : chosen)
        items.append(all().at(item));
    return items;
}

QList<ShortcutItem> ShortcutItems::chosenItems()
{
    return itemsForSetting(UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SHORTCUT_SPEECH));
}

std::optional<ShortcutItem> ShortcutItems::itemNamed(const QString &name)
{
    for (const ShortcutItem &item : all()) {
        if (item.name == name)
            return item;
    }
    return std::nullopt;
}

ShortcutActions::ShortcutActions(ShortcutHost &host, std::shared_ptr<TickScheduler> scheduler)
    : m_host(host), m_scheduler(std::move(scheduler))
{
}

ShortcutActions::~ShortcutActions() = default;

void ShortcutActions::later(std::function<void()> step)
{
    m_pending = m_scheduler->singleShot(kDelayMs, [this, step = std::move(step)] {
        const std::function<void()> run = step; // the handle goes with the next line
        m_pending.reset();
        run();
    });
}

bool ShortcutActions::performActionForShortcutItem(const QString &name)
{
    const std::optional<ShortcutItem> item = ShortcutItems::itemNamed(name);
    if (!item) {
        qCWarning(lcShortcuts).noquote() << "no such shortcut item:" << OutsideText::forLog(name, 80);
        return false;
    }
    return performActionForShortcutItem(item->time);
}

bool ShortcutActions::performActionForShortcutItem(int time)
{
    std::optional<QuickAddTime> start;
    if (time == kTimeAllDay) {
        start = QuickAddTime::allDay();
    } else if (time == kTimeDefault) {
        start = QuickAddTime::defaultStart();
    } else if (time >= kTimeFirstBand && time <= kTimeLastBand) {
        const QString band = SettingsKeys::zurasiTimezone(time - kTimeFirstBand + 1);
        start = QuickAddTime::minutes(
            UtilZurasiStrChange::timezoneValue(int(UserDefManager::sharedManager()->integerForKey(band))));
    } else if (time == kTimeSpeech) {
        // Read out as the activity does: by today's reload, also while the
        // window is already in front and nothing else would reload it.
        m_host.armReadOut();
        later([this] { m_host.forceGoToday(); });
        return true;
    } else {
        qCWarning(lcShortcuts) << "no shortcut item of time" << time;
        return false;
    }
    int dayOffset = 0;
    if (start->kind() == QuickAddTime::Kind::Minutes) {
        const qint64 minutes = start->minutes();
        const QDateTime startToday = DateUtil().dateWithHourMin(int(minutes / 60), int(minutes % 60));
        dayOffset = startToday < Clock::now() ? 1 : 0;
    }
    later([this, dayOffset, add = *start] {
        m_host.openListViewTargetdateOffset(dayOffset);
        m_host.doBtnAdd(add);
    });
    return true;
}

bool ShortcutActions::continueUserActivity(const QString &activityType)
{
    if (activityType == PlovikActivities::typeAddSchedule()) {
        later([this] { m_host.doBtnAdd(QuickAddTime::defaultStart()); });
    } else if (activityType == PlovikActivities::typeShowToday()) {
        later([this] { m_host.forceGoToday(); });
    } else if (activityType == PlovikActivities::typeSpeechToday()) {
        m_host.armReadOut();
        later([this] { m_host.forceGoToday(); });
    } else {
        qCWarning(lcShortcuts).noquote() << "no such activity:" << OutsideText::forLog(activityType, 80);
        return false;
    }
    return true;
}
