#pragma once

// A small HTTP server on 127.0.0.1 for tests of the outside services: canned
// replies by path, or a connection that closes at once, breaks off in the
// middle of its body, never answers, or sends its body over and over (up to
// kEndlessBytes). It serves on the main thread, so a test runs the event
// loop (testenv::pumpUntil) while a request is under way. Every reply closes
// its connection.

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <map>
#include <memory>

class FixtureHttpServer
{
public:
    struct Reply
    {
        enum class Mode {
            Answer,       // the whole reply
            CloseAtOnce,  // the connection closes without a word
            CloseMidBody, // the headers and half the body, then the connection closes
            Stall,        // the request is read and never answered
            Endless,      // the headers without a length, then the body over and over
        };

        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        Mode mode = Mode::Answer;
        // More header lines, e.g. {"Location", "http://..."}.
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    static Reply json(const QByteArray &body, int status = 200) { return {status, "application/json", body, {}, {}}; }
    static Reply html(const QByteArray &body, int status = 200)
    {
        return {status, "text/html; charset=utf-8", body, {}, {}};
    }
    static Reply mode(Reply::Mode mode) { return {200, "application/json", "{}", mode, {}}; }
    // A PNG of one colour.
    static QByteArray pngBytes(QSize size, const QColor &colour)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    static Reply png(QSize size, const QColor &colour) { return {200, "image/png", pngBytes(size, colour), {}, {}}; }

    // Where an endless reply stops and closes its connection.
    static constexpr qint64 kEndlessBytes = qint64(256) << 20;

    FixtureHttpServer()
    {
        m_server = std::make_unique<QTcpServer>();
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                accept(socket);
        });
    }

    ~FixtureHttpServer()
    {
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_open))
            delete socket.data();
    }

    bool isListening() const { return m_server->isListening(); }
    quint16 port() const { return m_server->serverPort(); }

    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    }

    // The reply for a path (without its query); other paths get 404.
    void set(const QString &path, const Reply &reply) { m_replies[path] = reply; }

    // Requests by path, and the full targets (path and query) in order.
    int requestCount(const QString &path) const { return m_counts.value(path); }
    QStringList targets() const { return m_targets; }
    // The query of the last request for a path.
    QUrlQuery lastQuery(const QString &path) const { return m_lastQueries.value(path); }

private:
    void accept(QTcpSocket *socket)
    {
        m_open.append(socket);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QUrl target(QString::fromLatin1(requestLine.value(1)));
            const QString path = target.path();
            m_counts[path] += 1;
            m_targets.append(QString::fromLatin1(requestLine.value(1)));
            m_lastQueries[path] = QUrlQuery(target);
            answer(socket, m_replies.count(path) ? m_replies.at(path) : Reply{404, "text/plain", "not here", {}, {}});
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    static void answer(QTcpSocket *socket, const Reply &reply)
    {
        using Mode = Reply::Mode;
        if (reply.mode == Mode::Stall)
            return;
        if (reply.mode == Mode::CloseAtOnce) {
            socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fixture\r\n";
        head += "Content-Type: " + reply.contentType + "\r\n";
        if (reply.mode != Mode::Endless)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Cache-Control: no-store\r\nConnection: close\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        socket->write(head);
        if (reply.mode == Mode::Endless) {
            sendOverAndOver(socket, reply.body);
            return;
        }
        if (reply.mode == Mode::CloseMidBody) {
            socket->write(reply.body.left(reply.body.size() / 2));
            socket->flush();
            socket->abort();
            return;
        }
        socket->write(reply.body);
        socket->disconnectFromHost();
    }

    // The body again whenever little is left to send, until the client goes
    // or kEndlessBytes are sent.
    static void sendOverAndOver(QTcpSocket *socket, const QByteArray &body)
    {
        if (body.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        auto sent = std::make_shared<qint64>(0);
        auto more = [socket, body, sent] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (qint64(1) << 20)) {
                if (*sent >= kEndlessBytes) {
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body);
                *sent += body.size();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    std::unique_ptr<QTcpServer> m_server;
    std::map<QString, Reply> m_replies;
    QHash<QString, int> m_counts;
    QHash<QString, QUrlQuery> m_lastQueries;
    QStringList m_targets;
    QList<QPointer<QTcpSocket>> m_open;
};
