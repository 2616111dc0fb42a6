#include "core/reminders/interlactivenotificationmanager.h"

#include "core/checks/keyutil.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/store/calendarevent.h"

#include <QRegularExpression>

std::shared_ptr<InterlactiveNotificationManager> InterlactiveNotificationManager::sharedInstance()
{
    static const std::shared_ptr<InterlactiveNotificationManager> instance = [] {
        std::shared_ptr<InterlactiveNotificationManager> manager(new InterlactiveNotificationManager);
        manager->initialize();
        return manager;
    }();
    return instance;
}

void InterlactiveNotificationManager::initialize()
{
    const NotificationCategory category{
        kCategory,
        {{kActionCheck, L(QStringLiteral("Complete"))}, {kActionOneHour, L(QStringLiteral("1hour"))}},
        {kCategory}};
    UserNotificationCenter::currentNotificationCenter()->setNotificationCategories({category});
}

bool InterlactiveNotificationManager::postEnkiNotificationWithEvent(const CalendarEvent &event,
                                                                     const QDateTime &date,
                                                                     int alarmIndex)
{
    const QString key = eventKeyWithEvent(event);
    if (key.isEmpty() || !date.isValid())
        return false;
    NotificationRequest request;
    request.identifier = requestIdentifier(key, alarmIndex);
    request.content.body = event.title();
    request.content.sound = NotificationContent::defaultSound();
    request.content.categoryIdentifier = kCategory;
    request.fireDate = date;
    UserNotificationCenter::currentNotificationCenter()->addNotificationRequest(request, [](const QString &) {});
    return true;
}

QString InterlactiveNotificationManager::eventKeyWithEvent(const CalendarEvent &event)
{
    if (event.isNull())
        return {};
    return KeyUtil::getKeyWithEventIdentifier(event.eventIdentifier(), event.startDate());
}

QString InterlactiveNotificationManager::requestIdentifier(const QString &eventKey, int alarmIndex)
{
    if (alarmIndex <= 0)
        return eventKey;
    return QLatin1Char('A') + QString::number(alarmIndex) + QLatin1Char(' ') + eventKey;
}

QString InterlactiveNotificationManager::eventKeyFromRequestIdentifier(const QString &identifier)
{
    // Event keys begin with a digit, so the prefix cannot be part of one.
    static const QRegularExpression prefixed(QStringLiteral("^A[0-9]{1,4} (.+)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = prefixed.match(identifier);
    if (match.hasMatch() && KeyUtil::isEventKey(match.captured(1)))
        return match.captured(1);
    return identifier;
}
