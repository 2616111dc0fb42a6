#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running application per user and data folder. The first start holds
// an flock on a lock file (the system drops it when the holder dies) and
// listens on a local socket beside it; a later start finds the lock taken,
// hands its message to the first over the socket and ends.
//
// The folder and the socket are user-only, and each side checks that its
// peer runs as the same user. A message is one length-prefixed frame
// (InstanceFrame) of at most kMaxMessageBytes per connection, answered with
// one byte: 1 taken, 0 refused. Main thread only.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxMessageBytes = 16 * 1024;
    static constexpr int kMaxConnections = 8;
    // A connection that has not sent its whole message by then is dropped.
    static constexpr int kReadTimeoutMs = 3000;

    enum class Role { Undecided, Primary, Secondary, Failed };

    // folder: where the lock file and the socket live (created user-only).
    explicit SingleInstance(QString folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Primary: this start holds the lock and listens. Secondary: another
    // start runs. Failed: neither (errorString() says why).
    Role claim();
    Role role() const { return m_role; }

    // As a secondary: hands the message over and waits for the answer; true
    // when the running start took it. The running start may still be setting
    // up its socket, so connecting is tried again until timeoutMs passed.
    bool send(const QByteArray &message, int timeoutMs);

    QString errorString() const { return m_error; }
    // Tests shorten the wait for a silent peer.
    void setReadTimeoutMs(int ms) { m_readTimeoutMs = ms; }
    QString socketPath() const;
    QString lockPath() const;

signals:
    // A message from another start (only for the primary).
    void messageReceived(const QByteArray &message);

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);
    bool fail(const QString &error);

    QString m_folder;
    Role m_role = Role::Undecided;
    QString m_error;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    int m_openConnections = 0;
    int m_readTimeoutMs = kReadTimeoutMs;
};
