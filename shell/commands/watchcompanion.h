#pragma once

#include <QJsonObject>
#include <QObject>

#include <atomic>
#include <memory>

class WatchSession;

// Keeps the watch companion up to date and runs its commands. The
// application context is {"VALUE": WatchDic}: "EVENTS", today's unticked
// events in the day query's order (at most 100), "CHECKS" and "STARS", the
// tick and star tables. It is sent when the application resigns active,
// after every save of the tables and commit of the store (the posts
// "NOTIFICATION_SEND_WATCH", from any thread, one context per burst), and to
// a watch that connects. A message {"COMMAND": "CMD_CHECKEVENT" or
// "CMD_MOVEEVENT", "EVENTDIC": {"key": event key}} ticks the occurrence, or
// moves it (timed: an hour from now; all-day: to tomorrow), and is answered
// with a new WatchDic; a key that is no well-formed event key changes
// nothing but is answered too; any other message gets no answer. Everything
// runs on the main thread.
class WatchCompanion : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxEvents = 100;

    explicit WatchCompanion(WatchSession &session, QObject *parent = nullptr);
    ~WatchCompanion() override;

    static QJsonObject sendWatchDic();
    // Only while a watch is connected.
    void sendAppContext();

    void handleMessage(const QJsonObject &message, const std::function<void(const QJsonObject &)> &reply);

private:
    void sendWhenPosted();

    WatchSession &m_session;
    std::shared_ptr<std::atomic_bool> m_alive = std::make_shared<std::atomic_bool>(true);
    std::shared_ptr<std::atomic_bool> m_sendQueued = std::make_shared<std::atomic_bool>(false);
};
