#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The midnight badge and the time-band reminders (morning, afternoon,
// evening, night) of the current day.
//
// Request identifiers: "ZEROEVENT" for the badge at midnight, "ALARM3_" and
// the hour for a band reminder; two bands in the same hour share one, so the
// later replaces the earlier.
class LocalNotifManager
{
public:
    static inline const QString kZeroEventIdentifier = QStringLiteral("ZEROEVENT");
    static inline const QString kBandIdentifierPrefix = QStringLiteral("ALARM3_");
    static inline const QString kBandSound = QStringLiteral("TAMF_decide10.caf");

    static std::shared_ptr<LocalNotifManager> sharedManager();

    // Tomorrow's number of unticked events, set when day 1 has been loaded.
    qint64 tomBudgeNumber() const { return m_tomBudgeNumber; }
    void setTomBudgeNumber(qint64 number) { m_tomBudgeNumber = number; }

    // Cancels the older scheduled notifications, when there are any.
    void cancelAllNotif();
    // Removes every request (per-event reminders too) and every delivered
    // notification, and schedules the midnight badge and the switched-on
    // band reminders.
    void resetNotification();
    // The same, but delivered notifications stay where the user sees them.
    void renewPendingNotifications();
    // The settings the band reminders are made from.
    static QStringList bandSettingKeys();
    // One band reminder at date.
    void set3TimesAlarmBody(const QString &body, const QDateTime &date);
    // Today at hour:minute:00.
    QDateTime dateWithHour(int hour, int minute) const;

private:
    LocalNotifManager() = default;

    std::atomic<qint64> m_tomBudgeNumber{0};
};
