#include "platform/watch/watchsession.h"

#include "core/foundation/datapaths.h"
#include "platform/desktop/framestream.h"
#include "platform/desktop/peercredentials.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

Q_LOGGING_CATEGORY(lcWatch, "plovik.watch")

namespace {

const QString kKind = QStringLiteral("kind");
const QString kId = QStringLiteral("id");

} // namespace

WatchSession::WatchSession(QString socketPath, QObject *parent) : QObject(parent), m_path(std::move(socketPath)) {}

WatchSession::~WatchSession()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_path);
    }
}

QString WatchSession::defaultSocketPath()
{
    return DataPaths::runtimeDir() + QStringLiteral("/watch.sock");
}

bool WatchSession::activate()
{
    if (m_server)
        return true;
    if (!DataPaths::ensureUserOnlyDir(QFileInfo(m_path).path())) {
        m_error = QStringLiteral("cannot make the folder of %1").arg(m_path);
        return false;
    }
    // One running application per data folder: a socket file there was left by one that died.
    QLocalServer::removeServer(m_path);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(kMaxPeers);
    if (!server->listen(m_path)) {
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_path, server->errorString());
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &WatchSession::acceptConnections);
    return true;
}

void WatchSession::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_peers >= kMaxPeers || !PeerCredentials::isSameUser(*socket)) {
            qCWarning(lcWatch) << "watch connection refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void WatchSession::serve(QLocalSocket *socket)
{
    ++m_peers;
    socket->setReadBufferSize(kMaxIncomingBytes + FrameStream::kHeaderBytes);
    auto reader = std::make_shared<FrameStream::Reader>(kMaxIncomingBytes);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this] { --m_peers; });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        QPointer<QLocalSocket> alive(socket);
        while (alive && socket->bytesAvailable() > 0) {
            const QList<QByteArray> messages = reader->feed(socket->read(kMaxIncomingBytes));
            if (reader->isBroken()) {
                qCWarning(lcWatch) << "watch message over" << kMaxIncomingBytes << "bytes: dropped the watch";
                socket->abort();
                return;
            }
            for (const QByteArray &payload : messages) {
                if (!alive)
                    return;
                received(socket, payload);
            }
        }
    });
    if (m_hasContext)
        send(socket, {{kKind, QStringLiteral("context")}, {QStringLiteral("context"), m_context}});
    emit peerConnected();
}

void WatchSession::received(QLocalSocket *socket, const QByteArray &payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcWatch) << "watch message ignored: not a JSON object";
        return;
    }
    const QJsonObject envelope = document.object();
    const QJsonValue message = envelope.value(QStringLiteral("message"));
    if (envelope.value(kKind).toString() != QStringLiteral("message") || !message.isObject()) {
        qCWarning(lcWatch) << "watch message ignored: no message";
        return;
    }
    if (!m_handler)
        return;
    const QJsonValue id = envelope.value(kId);
    QPointer<QLocalSocket> peer(socket);
    m_handler(message.toObject(), [this, peer, id](const QJsonObject &reply) {
        if (peer)
            send(peer, {{kKind, QStringLiteral("reply")}, {kId, id}, {QStringLiteral("reply"), reply}});
    });
}

bool WatchSession::send(QLocalSocket *socket, const QJsonObject &object)
{
    const QByteArray frame = FrameStream::encode(QJsonDocument(object).toJson(QJsonDocument::Compact), kMaxOutgoingBytes);
    if (frame.isEmpty()) {
        qCWarning(lcWatch) << "message to the watch over" << kMaxOutgoingBytes << "bytes: not sent";
        return false;
    }
    if (socket->bytesToWrite() + frame.size() > kMaxUnreadBytes) {
        qCWarning(lcWatch) << "the watch reads nothing: dropped it";
        socket->abort();
        return false;
    }
    socket->write(frame);
    return true;
}

bool WatchSession::updateApplicationContext(const QJsonObject &context)
{
    const QJsonObject message{{kKind, QStringLiteral("context")}, {QStringLiteral("context"), context}};
    if (QJsonDocument(message).toJson(QJsonDocument::Compact).size() > kMaxOutgoingBytes) {
        qCWarning(lcWatch) << "application context over" << kMaxOutgoingBytes << "bytes: not sent";
        return false;
    }
    m_context = context;
    m_hasContext = true;
    if (!m_server)
        return true;
    for (QLocalSocket *socket : m_server->findChildren<QLocalSocket *>()) {
        if (socket->state() == QLocalSocket::ConnectedState)
            send(socket, message);
    }
    return true;
}
