#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class PeerSlots;
class QDeadlineTimer;
class QLocalServer;
class RefusalLog;
class QLocalSocket;

// One running application per user and data folder. The first start holds
// an flock on a lock file (the system drops it when the holder dies) and
// listens on a local socket beside it; a later start finds the lock taken,
// hands its message to the first over the socket and ends.
//
// The folder and the socket are user-only, and each side checks that its
// peer runs as the same user. A message is one length-prefixed frame
// (InstanceFrame) of at most kMaxMessageBytes per connection, answered with
// one byte: 1 taken, 0 refused. At most kMaxConnections at once (PeerSlots):
// one that says nothing for kIdleMs after connecting, or leaves its message
// unfinished for kPartialMs, is dropped, and a new one takes the place of the one silent
// longest when all are taken; refusals are logged once per process and
// minute. Main thread only.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxMessageBytes = 16 * 1024;
    static constexpr int kMaxConnections = 8;
    static constexpr qint64 kIdleMs = 2000;
    static constexpr qint64 kPartialMs = 3000;
    // A second start tries again this often while the running one does not take its message.
    static constexpr int kRetryMs = 100;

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
    // up its socket, or be busy with other peers, so each failed try (no
    // listener, a connection dropped, no answer) is made again until
    // timeoutMs passed; a message refused as malformed is not.
    bool send(const QByteArray &message, int timeoutMs);

    QString errorString() const { return m_error; }
    QString socketPath() const;
    QString lockPath() const;

signals:
    // A message from another start (only for the primary).
    void messageReceived(const QByteArray &message);

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);
    bool fail(const QString &error);
    enum class Try { Taken, Refused, Again };
    Try trySend(const QByteArray &frame, const QDeadlineTimer &deadline);

    QString m_folder;
    Role m_role = Role::Undecided;
    QString m_error;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    RefusalLog *m_refusals;
    PeerSlots *m_slots;
};
