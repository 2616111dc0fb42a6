/*
 * Plays the watch side of a watch session over a local socket. The constructor connects,
 * optionally sends a framed hello, and then hooks readyRead so that each payload the frame reader
 * returns is parsed as JSON and appended to received. replyTo and context only scan that list, and
 * they wait through testenv::pumpUntil, so new data arrives only while the event loop is pumped.
 * Frames sent are capped at the session's incoming maximum and the reader at its outgoing maximum,
 * one limit for each direction.
 */
#pragma once

#include "platform/desktop/framestream.h"
#include "platform/watch/watchsession.h"
#include "tests/support/testenvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <memory>

// A watch for the tests: it connects to the session's socket, greets as a
// watch does (unless told to stay silent), sends messages and keeps
// everything the application sends it.
class WatchPeer
{
public:
    enum class Greeting { Hello, None };

    explicit WatchPeer(const QString &path, Greeting greeting = Greeting::Hello)
    {
        m_socket.connectToServer(path);
        // The result of the wait is not checked here; callers can ask isConnected() afterwards.
        m_socket.waitForConnected(testenv::kHangGuardMs);
        if (greeting == Greeting::Hello)
            sendRaw(FrameStream::encode(R"({"kind":"hello"})", WatchSession::kMaxIncomingBytes));
        QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] {
            // Each payload becomes one entry in received; a payload that is not a JSON object
            // gives a null document, whose object() is empty.
            for (const QByteArray &payload : m_reader.feed(m_socket.readAll()))
                received.append(QJsonDocument::fromJson(payload).object());
        });
    }

    bool isConnected() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    QLocalSocket &socket() { return m_socket; }

    void sendRaw(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Wraps message as {kind: "message", id, message}; replyTo(id) matches the answer on the same
    // id.
    void sendMessage(int id, const QJsonObject &message)
    {
        const QJsonObject envelope{{"kind", "message"}, {"id", id}, {"message", message}};
        sendRaw(FrameStream::encode(QJsonDocument(envelope).toJson(QJsonDocument::Compact),
                                    WatchSession::kMaxIncomingBytes));
    }

    // Waits for the reply to id; an empty object when none came.
    QJsonObject replyTo(int id, int timeoutMs = testenv::kHangGuardMs)
    {
        // Stays empty when pumpUntil times out, which is how callers tell that no reply came.
        QJsonObject found;
        testenv::pumpUntil(
            [&] {
                // The scan starts from the oldest message, so if several replies share an id, the
                // first one wins.
                for (const QJsonObject &object : received) {
                    if (object.value("kind").toString() == "reply" && object.value("id").toInt() == id) {
                        found = object.value("reply").toObject();
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    // The latest context received; waits for count contexts in all.
    QJsonObject context(int count = 1, int timeoutMs = testenv::kHangGuardMs)
    {
        // For example, with count 2 after one context has arrived, it waits for a second and
        // returns it. On timeout it returns the latest context there is, or an empty object.
        testenv::pumpUntil([&] { return contexts().size() >= count; }, timeoutMs);
        const QList<QJsonObject> all = contexts();
        return all.isEmpty() ? QJsonObject() : all.last();
    }

    QList<QJsonObject> contexts() const
    {
        // Contexts keep the order in which they arrived, so last() is the newest.
        QList<QJsonObject> out;
        for (const QJsonObject &object : received) {
            if (object.value("kind").toString() == "context")
                out.append(object.value("context").toObject());
        }
        return out;
    }

    QList<QJsonObject> received;

private:
    QLocalSocket m_socket;
    FrameStream::Reader m_reader{WatchSession::kMaxOutgoingBytes};
};
