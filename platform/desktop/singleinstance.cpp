#include "platform/desktop/singleinstance.h"

#include "core/foundation/datapaths.h"
#include "platform/desktop/instanceframe.h"
#include "platform/desktop/peercredentials.h"
#include "platform/desktop/peerslots.h"
#include "platform/desktop/refusallog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSingleInstance, "plovik.instance")

namespace {

constexpr char kTaken = 1;
constexpr char kRefused = 0;

} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)),
      m_refusals(new RefusalLog(lcSingleInstance(), QStringLiteral("instance socket"), this)),
      m_slots(new PeerSlots({kMaxConnections, kIdleMs, kPartialMs}, *m_refusals, this))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(socketPath());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the flock
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/instance.sock");
}

QString SingleInstance::lockPath() const
{
    return m_folder + QStringLiteral("/instance.lock");
}

bool SingleInstance::fail(const QString &error)
{
    m_role = Role::Failed;
    m_error = error;
    return false;
}

SingleInstance::Role SingleInstance::claim()
{
    if (m_role != Role::Undecided)
        return m_role;
    if (!DataPaths::ensureUserOnlyDir(m_folder)) {
        fail(QStringLiteral("cannot make the folder %1").arg(m_folder));
        return m_role;
    }
    const QByteArray lock = QFile::encodeName(lockPath());
    m_lockFd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        fail(QStringLiteral("cannot open %1: %2").arg(lockPath(), QString::fromLocal8Bit(std::strerror(errno))));
        return m_role;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_lockFd);
        m_lockFd = -1;
        if (error == EWOULDBLOCK) {
            m_role = Role::Secondary;
            return m_role;
        }
        fail(QStringLiteral("cannot lock %1: %2").arg(lockPath(), QString::fromLocal8Bit(std::strerror(error))));
        return m_role;
    }

    // The lock is ours, so a socket file left behind belongs to a start that died.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(2 * kMaxConnections);
    if (!m_server->listen(socketPath())) {
        fail(QStringLiteral("cannot listen on %1: %2").arg(socketPath(), m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return m_role;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    m_role = Role::Primary;
    return m_role;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_slots->admit(socket))
            serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket *socket)
{
    auto reader = std::make_shared<InstanceFrame::Reader>(kMaxMessageBytes);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        if (reader->state() != InstanceFrame::Reader::State::NeedMore) {
            socket->readAll();
            return;
        }
        const InstanceFrame::Reader::State state = reader->feed(socket->readAll());
        m_slots->heard(socket, state != InstanceFrame::Reader::State::NeedMore,
                       state == InstanceFrame::Reader::State::NeedMore);
        switch (state) {
        case InstanceFrame::Reader::State::NeedMore:
            return;
        case InstanceFrame::Reader::State::Invalid:
            m_refusals->refused(m_slots->processOf(socket), QStringLiteral("a malformed message"));
            socket->write(&kRefused, 1);
            socket->disconnectFromServer();
            return;
        case InstanceFrame::Reader::State::Complete:
            socket->write(&kTaken, 1);
            socket->disconnectFromServer();
            emit messageReceived(reader->payload());
            return;
        }
    });
}

bool SingleInstance::send(const QByteArray &message, int timeoutMs)
{
    if (m_role != Role::Secondary)
        return fail(QStringLiteral("no other start to send to"));
    const QByteArray frame = InstanceFrame::encode(message, kMaxMessageBytes);
    if (frame.isEmpty())
        return fail(QStringLiteral("the message is longer than %1 bytes").arg(kMaxMessageBytes));

    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        switch (trySend(frame, deadline)) {
        case Try::Taken:
            return true;
        case Try::Refused:
            return fail(m_error);
        case Try::Again:
            break;
        }
        if (deadline.hasExpired())
            return fail(m_error);
        // The running start may not listen yet, or may be making room.
        QThread::msleep(quint64(std::min<qint64>(kRetryMs, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

SingleInstance::Try SingleInstance::trySend(const QByteArray &frame, const QDeadlineTimer &deadline)
{
    const auto remaining = [&] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(remaining())) {
        m_error = QStringLiteral("the running start does not answer: %1").arg(socket.errorString());
        return Try::Again;
    }
    if (!PeerCredentials::isSameUser(socket)) {
        m_error = QStringLiteral("the socket %1 belongs to another user").arg(socketPath());
        return Try::Refused;
    }
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining())) {
            m_error = QStringLiteral("the message could not be sent: %1").arg(socket.errorString());
            return Try::Again;
        }
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remaining())) {
            m_error = QStringLiteral("the running start did not answer: %1").arg(socket.errorString());
            return Try::Again;
        }
    }
    char answer = kRefused;
    socket.read(&answer, 1);
    if (answer != kTaken) {
        m_error = QStringLiteral("the running start refused the message");
        return Try::Refused;
    }
    return Try::Taken;
}
