#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class PeerSlots;
class QLocalServer;
class RefusalLog;
class QLocalSocket;

// The session with the watch companion: a local socket (user-only, peers of
// the same user only) on which each message is a length-prefixed JSON
// object (FrameStream):
//   to the watch     {"kind": "context", "context": {...}}
//                    {"kind": "reply", "id": N, "reply": {...}}
//   from the watch   {"kind": "hello"} (first: this is a watch)
//                    {"kind": "message", "id": N, "message": {...}}
// The latest application context goes once to every connected watch and to
// each one that connects later. A message is handed to the message handler
// on the main thread; its reply goes back with the message's id. At most
// kMaxPeers watches at once (PeerSlots). A watch that said hello (or sent a
// message) keeps its place while its connection is open, however long it
// then only listens. A connection that says nothing within kIdleMs of
// connecting, leaves a message unfinished for kPartialMs, sends a message
// over the bound or lets replies pile up unread is dropped; when every place
// is taken, a new connection takes the place of the one silent longest among
// those that never said hello, and is refused when there is none. A message
// that is no JSON object is ignored. Refusals are logged once per watch and
// minute (RefusalLog). Main thread.
class WatchSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxIncomingBytes = 64 * 1024;
    static constexpr int kMaxOutgoingBytes = 8 * 1024 * 1024;
    static constexpr int kMaxPeers = 4;
    static constexpr qint64 kIdleMs = 30 * 1000;
    static constexpr qint64 kPartialMs = 5000;
    static constexpr qint64 kMaxUnreadBytes = 4LL * kMaxOutgoingBytes;

    using ReplyHandler = std::function<void(const QJsonObject &reply)>;
    using MessageHandler = std::function<void(const QJsonObject &message, const ReplyHandler &reply)>;

    explicit WatchSession(QString socketPath, QObject *parent = nullptr);
    ~WatchSession() override;

    // <runtime folder>/watch.sock
    static QString defaultSocketPath();

    // Listens; false with errorString() when it cannot.
    bool activate();
    bool isActivated() const { return m_server != nullptr; }
    QString errorString() const { return m_error; }
    QString socketPath() const { return m_path; }

    // A watch is connected.
    bool isWatchAppInstalled() const;
    // The connected watches that said hello (or sent a message).
    int introducedWatchCount() const;

    // Replaces the application context; false when it is over the bound.
    bool updateApplicationContext(const QJsonObject &context);
    QJsonObject applicationContext() const { return m_context; }

    void setMessageHandler(MessageHandler handler) { m_handler = std::move(handler); }

signals:
    // A watch connected; right after, it is sent the latest context unless a
    // receiver of this signal sent it a newer one.
    void peerConnected();

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);
    void received(QLocalSocket *socket, const QByteArray &payload);
    bool send(QLocalSocket *socket, const QJsonObject &object);
    // The latest context, to a watch that has not had it.
    void sendContext(QLocalSocket *socket);

    QString m_path;
    QString m_error;
    QLocalServer *m_server = nullptr;
    RefusalLog *m_refusals;
    PeerSlots *m_slots;
    QJsonObject m_context;
    bool m_hasContext = false;
    // Counts the contexts; what each watch was sent last.
    quint64 m_contextNumber = 0;
    QHash<QLocalSocket *, quint64> m_contextSent;
    MessageHandler m_handler;
};
