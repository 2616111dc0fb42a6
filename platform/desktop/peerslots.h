#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QLocalSocket;
class RefusalLog;

// The connections that other processes open to a local server: at most
// maxPeers at a time, under two deadlines on the project's clock: a peer
// that never speaks is dropped idleMs after it connected (none when 0), and
// one that begins a message partialMs after its first byte unless the
// message is whole by then. A peer that introduced itself (keep()) keeps its
// slot while its connection is open, however long it then says nothing. When
// every slot is taken, a new peer takes the slot of the one silent longest
// among the others (newest wins), so peers that connect and say nothing, or
// only half a message, cannot keep others out; when every peer introduced
// itself, the new one is refused. Peers of another user are refused.
// Refusals and drops are told through the RefusalLog. Main thread.
class PeerSlots : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int maxPeers = 4;
        qint64 idleMs = 0;
        qint64 partialMs = 5000;
    };

    PeerSlots(Limits limits, RefusalLog &log, QObject *parent = nullptr);

    // Takes a new connection; false when it was refused (and aborted).
    bool admit(QLocalSocket *socket);
    // After bytes of the peer were read: whether they completed a message,
    // and whether a message is begun and not finished.
    void heard(QLocalSocket *socket, bool completedMessage, bool partial);
    // The peer introduced itself: never dropped to make room for another.
    void keep(QLocalSocket *socket);
    // Drops the peer (aborted), telling why.
    void drop(QLocalSocket *socket, const QString &why);

    int count() const { return int(m_peers.size()); }
    int keptCount() const;
    QList<QLocalSocket *> peers() const { return m_peers.keys(); }
    qint64 processOf(QLocalSocket *socket) const { return m_peers.value(socket).process; }

private:
    struct Peer
    {
        qint64 process = -1;
        qint64 connected = 0;
        bool spoke = false;
        bool kept = false;
        qint64 lastHeard = 0;
        qint64 partialSince = -1;
        qint64 checkAt = -1; // the earliest check waiting on the clock
    };

    // Turns a new connection away (aborted), telling why; always false.
    bool refuse(QLocalSocket *socket, qint64 process, const QString &why);
    qint64 deadline(const Peer &peer) const;
    void scheduleCheck(QLocalSocket *socket);
    void check(QLocalSocket *socket);

    Limits m_limits;
    RefusalLog &m_log;
    QHash<QLocalSocket *, Peer> m_peers;
};
