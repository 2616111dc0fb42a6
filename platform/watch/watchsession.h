#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// The session with the watch companion: a local socket (user-only, peers of
// the same user only) on which each message is a length-prefixed JSON
// object (FrameStream):
//   to the watch     {"kind": "context", "context": {...}}
//                    {"kind": "reply", "id": N, "reply": {...}}
//   from the watch   {"kind": "message", "id": N, "message": {...}}
// The latest application context goes to every connected watch and to
// each one that connects later. A message is handed to the message handler
// on the main thread; its reply goes back with the message's id. A watch
// that sends a message over the bound or lets replies pile up unread is
// dropped; a message that is no JSON object is ignored. Main thread.
class WatchSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxIncomingBytes = 64 * 1024;
    static constexpr int kMaxOutgoingBytes = 8 * 1024 * 1024;
    static constexpr int kMaxPeers = 4;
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
    bool isWatchAppInstalled() const { return m_peers > 0; }

    // Replaces the application context; false when it is over the bound.
    bool updateApplicationContext(const QJsonObject &context);
    QJsonObject applicationContext() const { return m_context; }

    void setMessageHandler(MessageHandler handler) { m_handler = std::move(handler); }

signals:
    // A watch connected (it has been sent the latest context).
    void peerConnected();

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);
    void received(QLocalSocket *socket, const QByteArray &payload);
    bool send(QLocalSocket *socket, const QJsonObject &object);

    QString m_path;
    QString m_error;
    QLocalServer *m_server = nullptr;
    int m_peers = 0;
    QJsonObject m_context;
    bool m_hasContext = false;
    MessageHandler m_handler;
};
