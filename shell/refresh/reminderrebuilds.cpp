#include "shell/refresh/reminderrebuilds.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "core/reminders/localnotifmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReminderRebuilds, "plovik.reminders.refresh", QtInfoMsg)

// The store's answer on the queue's thread, posted on the main thread while
// that thread waits. Also when cancelled (the move to the background): the
// question is of one day, and the reminders are for the time away.
class ReminderRebuilds::Question final : public QueueOperation
{
public:
    Question(std::weak_ptr<void> owner, ReminderRebuilds &rebuilds, quint64 rebuild, Kind kind,
             EventReminders::ComingDay question)
        : m_owner(std::move(owner)), m_rebuilds(rebuilds), m_rebuild(rebuild), m_kind(kind),
          m_question(std::move(question))
    {
    }

    void run() override
    {
        const QList<CalendarEvent> answer = EventReminders::ask(m_question);
        m_question.store.reset();
        MainThread::runBlocking([this, &answer] {
            // Held while it posts: the rebuilds live as long as their owner.
            const auto owner = m_owner.lock();
            if (!owner || m_rebuild != m_rebuilds.m_rebuilds)
                return;
            NotificationRebuild::remakeAllButPerEvent(m_kind);
            m_rebuilds.posted(m_rebuild, EventManager::sharedManager()->postComingDayReminders(answer, m_question.now));
        });
    }

private:
    std::weak_ptr<void> m_owner;
    ReminderRebuilds &m_rebuilds;
    const quint64 m_rebuild;
    const Kind m_kind;
    EventReminders::ComingDay m_question;
};

ReminderRebuilds::ReminderRebuilds(SerialQueue &queue, std::function<std::weak_ptr<void>()> owner)
    : m_queue(queue), m_owner(std::move(owner))
{
}

void ReminderRebuilds::rebuildBehind(Kind kind)
{
    begin();
    std::optional<EventReminders::ComingDay> question = EventManager::sharedManager()->comingDayReminders();
    if (!question) {
        NotificationRebuild::remakeAllButPerEvent(kind);
        posted(m_rebuilds, {});
        return;
    }
    m_queue.addOperation(std::make_shared<Question>(m_owner(), *this, m_rebuilds, kind, std::move(*question)));
}

bool ReminderRebuilds::rebuildIfChanged()
{
    if (isCurrent())
        return false;
    begin();
    posted(m_rebuilds, NotificationRebuild::rebuild(Kind::AsOnResignActive));
    return true;
}

bool ReminderRebuilds::isCurrent() const
{
    // An answer still to come is of what is read now: it comes before the
    // end, which waits for the queue.
    const bool answered = m_posted == m_rebuilds;
    return m_read && *m_read == readNow() && m_rebuiltAt.secsTo(Clock::now()) < kFreshSeconds
        && (!answered || !m_standsUntil.isValid() || Clock::now() < m_standsUntil);
}

void ReminderRebuilds::begin()
{
    ++m_rebuilds;
    qCDebug(lcReminderRebuilds) << "reminders made anew" << m_rebuilds;
    m_read = readNow();
    m_rebuiltAt = Clock::now();
}

void ReminderRebuilds::posted(quint64 rebuild, const QDateTime &standsUntil)
{
    m_posted = rebuild;
    m_standsUntil = standsUntil;
}

ReminderRebuilds::Read ReminderRebuilds::readNow() const
{
    return {m_changes, settingsRead(), LocalNotifManager::sharedManager()->tomBudgeNumber(), Clock::now().date()};
}

QString ReminderRebuilds::settingsRead()
{
    const auto settings = UserDefManager::sharedManager();
    QStringList read{CommonLangTools::isJa() ? QStringLiteral("ja") : QStringLiteral("en")};
    for (const QString &key : QStringList{SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE} + LocalNotifManager::bandSettingKeys())
        read << key + QLatin1Char('=') + settings->objectForKey(key).toString();
    for (const EventCalendar &calendar : EventManager::sharedManager()->getSelectedCalList())
        read << calendar.calendarIdentifier();
    return read.join(QLatin1Char('\n'));
}
