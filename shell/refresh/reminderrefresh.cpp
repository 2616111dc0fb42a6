#include "shell/refresh/reminderrefresh.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/reminders/localnotifmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"
#include "shell/refresh/notificationrebuild.h"
#include "shell/timer/tickscheduler.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcReminderRefresh, "plovik.reminders.refresh", QtInfoMsg)

ReminderRefresh::ReminderRefresh(TickScheduler &scheduler) : m_scheduler(scheduler) {}

ReminderRefresh::~ReminderRefresh()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ReminderRefresh::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    // The events, the ticks and stars (saved here, or copied from another device).
    for (const QString &name : {EventStore::changedNotification(), PostNames::NOTIFICATION_SEND_WATCH,
                                PostNames::NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY})
        center.addObserver(this, name, [this](const QVariantMap &) { request(); });
}

void ReminderRefresh::request()
{
    if (!MainThread::isCurrent()) {
        QPointer<ReminderRefresh> self(this);
        MainThread::later([self] {
            if (self)
                self->request();
        });
        return;
    }
    if (isPending())
        return;
    m_pending = m_scheduler.singleShot(kMergeMs, [this] { rebuild(); });
}

bool ReminderRefresh::isPending() const
{
    return m_pending && m_pending->isActive();
}

void ReminderRefresh::lookAtSettings()
{
    const QString now = settingsRead();
    const QString before = std::exchange(m_settingsRead, now);
    if (!before.isNull() && before != now)
        request();
}

void ReminderRefresh::rebuild()
{
    m_pending.reset();
    qCDebug(lcReminderRefresh) << "reminders made anew";
    NotificationRebuild::rebuildKeepingDelivered();
}

QString ReminderRefresh::settingsRead()
{
    const auto settings = UserDefManager::sharedManager();
    QStringList read{CommonLangTools::isJa() ? QStringLiteral("ja") : QStringLiteral("en")};
    for (const QString &key : QStringList{SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE} + LocalNotifManager::bandSettingKeys())
        read << key + QLatin1Char('=') + settings->objectForKey(key).toString();
    for (const EventCalendar &calendar : EventManager::sharedManager()->getSelectedCalList())
        read << calendar.calendarIdentifier();
    return read.join(QLatin1Char('\n'));
}
