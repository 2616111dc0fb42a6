#include "platform/watch/watchsession.h"

#include "core/foundation/datapaths.h"
#include "platform/desktop/framestream.h"
#include "platform/desktop/peerslots.h"
#include "platform/desktop/refusallog.h"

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

WatchSession::WatchSession(QString socketPath, QObject *parent)
    : QObject(parent), m_path(std::move(socketPath)),
      m_refusals(new RefusalLog(lcWatch(), QStringLiteral("watch session"), this)),
      m_slots(new PeerSlots({kMaxPeers, kIdleMs, kPartialMs}, *m_refusals, this))
{
}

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
    server->setMaxPendingConnections(2 * kMaxPeers);
    if (!server->listen(m_path)) {
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_path, server->errorString());
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &WatchSession::acceptConnections);
    return true;
}

bool WatchSession::isWatchAppInstalled() const
{
    return m_slots->count() > 0;
}

int WatchSession::introducedWatchCount() const
{
    return m_slots->keptCount();
}

void WatchSession::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_slots->admit(socket))
            serve(socket);
    }
}

void WatchSession::serve(QLocalSocket *socket)
{
    socket->setReadBufferSize(kMaxIncomingBytes + FrameStream::kHeaderBytes);
    auto reader = std::make_shared<FrameStream::Reader>(kMaxIncomingBytes);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_contextSent.remove(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        QPointer<QLocalSocket> alive(socket);
        while (alive && socket->bytesAvailable() > 0) {
            const QList<QByteArray> messages = reader->feed(socket->read(kMaxIncomingBytes));
            if (reader->isBroken()) {
                m_slots->drop(socket, QStringLiteral("a message over %1 bytes").arg(kMaxIncomingBytes));
                return;
            }
            m_slots->heard(socket, !messages.isEmpty(), reader->holdsPartialMessage());
            for (const QByteArray &payload : messages) {
                if (!alive)
                    return;
                received(socket, payload);
            }
        }
    });
    emit peerConnected();
    sendContext(socket);
}

void WatchSession::received(QLocalSocket *socket, const QByteArray &payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_refusals->refused(m_slots->processOf(socket), QStringLiteral("a message that is no JSON object"));
        return;
    }
    const QJsonObject envelope = document.object();
    const QString kind = envelope.value(kKind).toString();
    if (kind == QStringLiteral("hello")) {
        m_slots->keep(socket);
        return;
    }
    const QJsonValue message = envelope.value(QStringLiteral("message"));
    if (kind != QStringLiteral("message") || !message.isObject()) {
        m_refusals->refused(m_slots->processOf(socket), QStringLiteral("a message of no known kind"));
        return;
    }
    m_slots->keep(socket);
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
        m_slots->drop(socket, QStringLiteral("a watch that reads nothing"));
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
    if (!m_hasContext || context != m_context) {
        m_context = context;
        m_hasContext = true;
        ++m_contextNumber;
    }
    for (QLocalSocket *socket : m_slots->peers())
        sendContext(socket);
    return true;
}

void WatchSession::sendContext(QLocalSocket *socket)
{
    if (!m_hasContext || socket->state() != QLocalSocket::ConnectedState
        || m_contextSent.value(socket) == m_contextNumber)
        return;
    if (send(socket, {{kKind, QStringLiteral("context")}, {QStringLiteral("context"), m_context}}))
        m_contextSent.insert(socket, m_contextNumber);
}
