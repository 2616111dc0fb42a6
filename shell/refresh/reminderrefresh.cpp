#include "shell/refresh/reminderrefresh.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/store/eventstore.h"
#include "shell/refresh/notificationrebuild.h"
#include "shell/refresh/reminderrebuilds.h"
#include "shell/timer/tickscheduler.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcReminderRefresh, "plovik.reminders.refresh", QtInfoMsg)

ReminderRefresh::ReminderRefresh(TickScheduler &scheduler, ReminderRebuilds *rebuilds)
    : m_scheduler(scheduler), m_rebuilds(rebuilds)
{
}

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
        center.addObserver(this, name, [this](const QVariantMap &) { noticed(); });
}

bool ReminderRefresh::passedToMainThread(void (ReminderRefresh::*call)())
{
    if (MainThread::isCurrent())
        return false;
    QPointer<ReminderRefresh> self(this);
    MainThread::later([self, call] {
        if (self)
            (self->*call)();
    });
    return true;
}

void ReminderRefresh::noticed()
{
    if (passedToMainThread(&ReminderRefresh::noticed))
        return;
    if (m_rebuilds)
        m_rebuilds->noteChange();
    request();
}

void ReminderRefresh::request()
{
    if (passedToMainThread(&ReminderRefresh::request))
        return;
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
    const QString now = ReminderRebuilds::settingsRead();
    const QString before = std::exchange(m_settingsRead, now);
    if (!before.isNull() && before != now)
        request();
}

void ReminderRefresh::rebuild()
{
    m_pending.reset();
    if (!m_rebuilds) {
        qCDebug(lcReminderRefresh) << "reminders made anew";
        NotificationRebuild::rebuildKeepingDelivered();
    } else if (!m_rebuilds->isCurrent()) {
        // Leaving may have made them since the ask.
        m_rebuilds->rebuildBehind(ReminderRebuilds::Kind::KeepingDelivered);
    }
}
