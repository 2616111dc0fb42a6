#pragma once

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

// Warnings about what a local server refused of its peers (connections,
// messages), one line per peer and minute: a peer's first refusal is told at
// once; those that follow within the minute are counted and told in one
// line, with their number, when the minute is over, and so on for each
// minute in which more come. Peers are told apart
// by their process; the kMaxPeers heard from most recently are followed.
// Times come from the project's clock. Main thread.
class RefusalLog : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kWindowMs = 60 * 1000;
    static constexpr int kMaxPeers = 64;

    // server names the server in every line ("watch", "instance socket").
    RefusalLog(const QLoggingCategory &category, QString server, QObject *parent = nullptr);

    // peer: the process id (-1 when unknown).
    void refused(qint64 peer, const QString &what);

private:
    struct Peer
    {
        qint64 windowStart = 0;
        int untold = 0;
        QString last;
    };

    void tellUntold(qint64 peer);
    void makeRoom();

    const QLoggingCategory &m_category;
    QString m_server;
    QHash<qint64, Peer> m_peers;
};
