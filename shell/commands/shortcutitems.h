#pragma once

#include "daylist/add/quickaddtime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ScheduledTick;
class TickScheduler;

// One shortcut item of the tray menu and the desktop entry: the name it
// is started with (--shortcut=NAME), its type, the text key of its title
// and the "time" it carries.
struct ShortcutItem
{
    QString name;
    QString type;
    QString titleKey;
    int time = 0;
    bool audioIcon = false;

    bool operator==(const ShortcutItem &) const = default;
};

// The six items and the set the setting "USERDEF_SHORTCUT_SPEECH" chooses.
class ShortcutItems
{
public:
    static const QList<ShortcutItem> &all();
    // The names of all(), in its order.
    static const QStringList &names();
    static QList<ShortcutItem> itemsForSetting(qint64 value);
    // The set the settings choose now.
    static QList<ShortcutItem> chosenItems();
    static std::optional<ShortcutItem> itemNamed(const QString &name);
};

// What shortcut items and activities ask of the screens. Main thread.
class ShortcutHost
{
public:
    virtual ~ShortcutHost() = default;

    // Shows the day list dayOffset days from today (its tab or the modal list).
    virtual void openListViewTargetdateOffset(int dayOffset) = 0;
    // The current day list's add with that start (the list itself when the
    // default start is asked for).
    virtual void doBtnAdd(const QuickAddTime &time) = 0;
    // Closes the modal list, selects today's tab and reloads every list.
    virtual void forceGoToday() = 0;
    // The next read-out of today's list speaks.
    virtual void armReadOut() = 0;
};

// A chosen shortcut item and a continued user activity. Each acts 0.5 s
// later, when the window has come forward; a later request replaces one
// still waiting. Items and activity types outside the listed ones are
// ignored. Main thread.
class ShortcutActions
{
public:
    static constexpr int kDelayMs = 500;

    ShortcutActions(ShortcutHost &host, std::shared_ptr<TickScheduler> scheduler);
    ~ShortcutActions();

    // The item's "time": 1 all-day, 2 the default start, 3 to 6 the start of
    // the band 1 to 4 (today, or tomorrow once it has passed), 7 the
    // read-out; false for a time no item has.
    bool performActionForShortcutItem(int time);
    bool performActionForShortcutItem(const QString &name);
    // One of the three activity types; false for any other.
    bool continueUserActivity(const QString &activityType);

private:
    void later(std::function<void()> step);

    ShortcutHost &m_host;
    std::shared_ptr<TickScheduler> m_scheduler;
    std::unique_ptr<ScheduledTick> m_pending;
};
