#include "platform/desktop/refusallog.h"

#include "core/foundation/clock.h"

#include <QPointer>

#include <algorithm>

RefusalLog::RefusalLog(const QLoggingCategory &category, QString server, QObject *parent)
    : QObject(parent), m_category(category), m_server(std::move(server))
{
}

void RefusalLog::refused(qint64 peer, const QString &what)
{
    const qint64 now = Clock::nowMSecsSinceEpoch();
    auto found = m_peers.find(peer);
    if (found != m_peers.end() && now - found->windowStart < kWindowMs) {
        // Told at the end of the minute, with the others.
        if (found->untold++ == 0) {
            QPointer<RefusalLog> self(this);
            Clock::runAfter(found->windowStart + kWindowMs - now, [self, peer] {
                if (self)
                    self->tellUntold(peer);
            });
        }
        found->last = what;
        return;
    }
    if (found == m_peers.end()) {
        makeRoom();
        found = m_peers.insert(peer, Peer());
    } else {
        // The minute is over, but its line may not have had its turn yet.
        tellUntold(peer);
    }
    *found = Peer{now, 0, what};
    qCWarning(m_category).noquote() << m_server << "refused" << what << "of process" << peer;
}

void RefusalLog::tellUntold(qint64 peer)
{
    const auto found = m_peers.find(peer);
    if (found == m_peers.end() || found->untold == 0)
        return;
    qCWarning(m_category).noquote() << m_server << "refused" << found->untold << "more of process" << peer
                                    << "in the last minute, the last one" << found->last;
    // A new minute: what comes in it is counted and told at its end.
    found->windowStart = Clock::nowMSecsSinceEpoch();
    found->untold = 0;
}

void RefusalLog::makeRoom()
{
    if (m_peers.size() < kMaxPeers)
        return;
    // The one heard from least recently goes; what it had untold is told now.
    const auto oldest = std::min_element(m_peers.cbegin(), m_peers.cend(), [](const Peer &a, const Peer &b) {
        return a.windowStart < b.windowStart;
    });
    const qint64 peer = oldest.key();
    tellUntold(peer);
    m_peers.remove(peer);
}
