#include "platform/desktop/peerslots.h"

#include "core/foundation/clock.h"
#include "platform/desktop/peercredentials.h"
#include "platform/desktop/refusallog.h"

#include <QLocalSocket>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <tuple>

PeerSlots::PeerSlots(Limits limits, RefusalLog &log, QObject *parent)
    : QObject(parent), m_limits(limits), m_log(log)
{
}

bool PeerSlots::admit(QLocalSocket *socket)
{
    const qint64 process = PeerCredentials::processId(*socket);
    if (!PeerCredentials::isSameUser(*socket))
        return refuse(socket, process, QStringLiteral("a connection of another user"));
    if (count() >= m_limits.maxPeers) {
        // Newest wins over the one silent longest, unless every peer
        // introduced itself.
        const auto quietest = std::min_element(m_peers.cbegin(), m_peers.cend(), [](const Peer &a, const Peer &b) {
            return std::tie(a.kept, a.lastHeard) < std::tie(b.kept, b.lastHeard);
        });
        if (quietest == m_peers.cend() || quietest->kept)
            return refuse(socket, process,
                          QStringLiteral("a connection while every place is held by a peer that introduced itself"));
        drop(quietest.key(), QStringLiteral("a connection silent the longest, to make room for a new one"));
    }
    Peer peer;
    peer.process = process;
    peer.connected = Clock::nowMSecsSinceEpoch();
    peer.lastHeard = peer.connected;
    m_peers.insert(socket, peer);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_peers.remove(socket); });
    scheduleCheck(socket);
    return true;
}

bool PeerSlots::refuse(QLocalSocket *socket, qint64 process, const QString &why)
{
    m_log.refused(process, why);
    socket->abort();
    socket->deleteLater();
    return false;
}

void PeerSlots::heard(QLocalSocket *socket, bool completedMessage, bool partial)
{
    const auto found = m_peers.find(socket);
    if (found == m_peers.end())
        return;
    const qint64 now = Clock::nowMSecsSinceEpoch();
    found->spoke = true;
    found->lastHeard = now;
    // A message's deadline runs from its first byte, however slowly the rest comes.
    if (!partial)
        found->partialSince = -1;
    else if (found->partialSince < 0 || completedMessage)
        found->partialSince = now;
    scheduleCheck(socket);
}

void PeerSlots::keep(QLocalSocket *socket)
{
    const auto found = m_peers.find(socket);
    if (found != m_peers.end())
        found->kept = true;
}

int PeerSlots::keptCount() const
{
    return int(std::count_if(m_peers.cbegin(), m_peers.cend(), [](const Peer &peer) { return peer.kept; }));
}

void PeerSlots::drop(QLocalSocket *socket, const QString &why)
{
    m_log.refused(m_peers.value(socket).process, why);
    m_peers.remove(socket);
    socket->abort();
}

qint64 PeerSlots::deadline(const Peer &peer) const
{
    qint64 at = m_limits.idleMs > 0 && !peer.spoke ? peer.connected + m_limits.idleMs
                                                   : std::numeric_limits<qint64>::max();
    if (peer.partialSince >= 0)
        at = std::min(at, peer.partialSince + m_limits.partialMs);
    return at;
}

void PeerSlots::scheduleCheck(QLocalSocket *socket)
{
    Peer &peer = m_peers[socket];
    const qint64 at = deadline(peer);
    if (at == std::numeric_limits<qint64>::max() || (peer.checkAt >= 0 && peer.checkAt <= at))
        return;
    peer.checkAt = at;
    QPointer<PeerSlots> self(this);
    QPointer<QLocalSocket> alive(socket);
    Clock::runAfter(at - Clock::nowMSecsSinceEpoch(), [self, alive] {
        if (self && alive)
            self->check(alive);
    });
}

void PeerSlots::check(QLocalSocket *socket)
{
    const auto found = m_peers.find(socket);
    if (found == m_peers.end())
        return;
    found->checkAt = -1;
    if (Clock::nowMSecsSinceEpoch() < deadline(*found)) {
        scheduleCheck(socket);
        return;
    }
    drop(socket, found->partialSince >= 0 ? QStringLiteral("a message not finished in time")
                                          : QStringLiteral("a connection that never spoke"));
}
