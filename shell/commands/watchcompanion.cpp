#include "shell/commands/watchcompanion.h"

#include "core/calendar/calendarcolorutil.h"
#include "core/calendar/eventmanager.h"
#include "core/checks/keyutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/outsidetext.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/moves/eventutil.h"
#include "platform/watch/watchsession.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWatchCompanion, "plovik.commands.watch")

namespace {

// The dictionaries the watch application reads.
namespace WatchDic {
const QString VALUE = QStringLiteral("VALUE");
const QString EVENTS = QStringLiteral("EVENTS");
const QString CHECKS = QStringLiteral("CHECKS");
const QString STARS = QStringLiteral("STARS");
const QString COMMAND = QStringLiteral("COMMAND");
const QString EVENTDIC = QStringLiteral("EVENTDIC");
const QString key = QStringLiteral("key");
const QString CMD_CHECKEVENT = QStringLiteral("CMD_CHECKEVENT");
const QString CMD_MOVEEVENT = QStringLiteral("CMD_MOVEEVENT");
} // namespace WatchDic

QJsonObject tableObject(const KeyTable &table)
{
    QJsonObject object;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject eventEntry(const CalendarEvent &event)
{
    const RgbaColor color = RgbaColor::fromName(event.calendar().color());
    return {
        {QStringLiteral("startDate"), event.startDate().toString(Qt::ISODate)},
        {QStringLiteral("allDay"), event.isAllDay()},
        {QStringLiteral("calendar_color_red"), color.red},
        {QStringLiteral("calendar_color_green"), color.green},
        {QStringLiteral("calendar_color_blue"), color.blue},
        {QStringLiteral("calendar_color_alpha"), color.alpha},
        {QStringLiteral("title"), event.title()},
        {QStringLiteral("eventIdentifier"), event.eventIdentifier()},
        {WatchDic::key, KeyUtil::getKeyWithEvent(event, QDateTime())},
    };
}

} // namespace

WatchCompanion::WatchCompanion(WatchSession &session, QObject *parent) : QObject(parent), m_session(session)
{
    m_session.setMessageHandler([this](const QJsonObject &message, const WatchSession::ReplyHandler &reply) {
        handleMessage(message, reply);
    });
    connect(&m_session, &WatchSession::peerConnected, this, &WatchCompanion::sendAppContext);
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_SEND_WATCH,
                                                    [this](const QVariantMap &) { sendWhenPosted(); });
}

WatchCompanion::~WatchCompanion()
{
    *m_alive = false;
    NotificationCenter::defaultCenter().removeObserver(this);
    m_session.setMessageHandler({});
}

void WatchCompanion::sendWhenPosted()
{
    // Posts come from any thread, often several in a row.
    if (m_sendQueued->exchange(true))
        return;
    MainThread::later([this, alive = m_alive, queued = m_sendQueued] {
        queued->store(false);
        if (*alive)
            sendAppContext();
    });
}

QJsonObject WatchCompanion::sendWatchDic()
{
    const auto manager = EventManager::sharedManager();
    const QDateTime now = Clock::now();
    QJsonArray events;
    int unticked = 0;
    for (const CalendarEvent &event : EventUtil().getEventsTodayOffset(0)) {
        if (unticked >= kMaxEvents)
            break;
        if (manager->getCheckWithEvent(event, now))
            continue;
        ++unticked;
        if (!event.eventIdentifier().isEmpty())
            events.append(eventEntry(event));
    }
    return {
        {WatchDic::EVENTS, events},
        {WatchDic::CHECKS, tableObject(manager->dicChecks())},
        {WatchDic::STARS, tableObject(manager->dicStars())},
    };
}

void WatchCompanion::sendAppContext()
{
    if (!m_session.isWatchAppInstalled())
        return;
    if (!m_session.updateApplicationContext({{WatchDic::VALUE, sendWatchDic()}}))
        qCWarning(lcWatchCompanion) << "the watch's context was not sent";
}

void WatchCompanion::handleMessage(const QJsonObject &message, const std::function<void(const QJsonObject &)> &reply)
{
    const QString command = message.value(WatchDic::COMMAND).toString();
    if (command != WatchDic::CMD_CHECKEVENT && command != WatchDic::CMD_MOVEEVENT)
        return;
    const QString key = message.value(WatchDic::EVENTDIC).toObject().value(WatchDic::key).toString();
    const auto manager = EventManager::sharedManager();
    if (!KeyUtil::isEventKey(key)) {
        qCWarning(lcWatchCompanion).noquote() << "watch command skipped, not an event key:"
                                              << OutsideText::forLog(key, 80);
    } else if (command == WatchDic::CMD_CHECKEVENT) {
        manager->setCheckWithKey(key);
        (void)manager->autoSaveCheck();
        CoreShell::current()->refreshOrder(0);
    } else {
        CalendarEvent event = manager->eventWithEventkey(key);
        if (!event.isNull()) {
            EventUtil util;
            const bool saved = event.isAllDay() ? util.moveDayEvent(event, 1) : util.moveHourEvent(event, 1);
            if (saved)
                util.commitMove(event);
        }
    }
    reply(sendWatchDic());
}
