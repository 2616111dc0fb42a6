#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ReminderRebuilds;
class ScheduledTick;
class TickScheduler;

// Keeps the reminders current while the window stays in front, where it may
// stay for hours: a change of the events (the store's change notice, the
// application's own saves included), of the ticks and stars (their save, or
// another device's copy) or of the settings a rebuild reads (looked at on
// every tick of the main timer) asks for a rebuild; the asks of a short while
// are merged into one, kMergeMs after the first. The rebuild makes every
// pending request anew and leaves delivered notifications where the user sees
// them; with the application's rebuilds, behind the call when the reminders
// are not current, and those hear of every change notice. Main thread; the
// change notices may come from any thread.
class ReminderRefresh final : public QObject
{
public:
    static constexpr int kMergeMs = 300;

    // Without rebuilds: each at once, on the main thread.
    explicit ReminderRefresh(TickScheduler &scheduler, ReminderRebuilds *rebuilds = nullptr);
    ~ReminderRefresh() override;

    // Listens to the change notices until destroyed.
    void observe();
    // Asks for a rebuild (any thread).
    void request();
    // A rebuild is asked for and has not run yet.
    bool isPending() const;
    // Asks for a rebuild when the settings a rebuild reads are not those of
    // the last look (the first look only takes them in).
    void lookAtSettings();

private:
    void rebuild();
    void noticed();
    // Off the main thread: the call is made there later (while this lives); true then.
    bool passedToMainThread(void (ReminderRefresh::*call)());

    TickScheduler &m_scheduler;
    ReminderRebuilds *const m_rebuilds;
    std::unique_ptr<ScheduledTick> m_pending;
    QString m_settingsRead;
};
