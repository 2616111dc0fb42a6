#pragma once

#include <QByteArray>
#include <QList>

// Messages on a stream: each a length of 4 bytes (big-endian) and that many
// bytes of payload. The reader refuses a length above its bound before it
// reads the payload, so a peer cannot make it hold more than one message.
class FrameStream
{
public:
    static constexpr int kHeaderBytes = 4;

    // Empty when the payload is over the bound.
    static QByteArray encode(const QByteArray &payload, int maxPayloadBytes);

    class Reader
    {
    public:
        explicit Reader(int maxPayloadBytes) : m_max(maxPayloadBytes) {}

        // Takes the bytes as they arrive; the messages they complete, in order.
        // Once a length is over the bound the stream is broken for good.
        QList<QByteArray> feed(const QByteArray &bytes);
        bool isBroken() const { return m_broken; }
        // Bytes of a message not complete yet are held.
        bool holdsPartialMessage() const { return m_length >= 0 || !m_buffer.isEmpty(); }

    private:
        int m_max;
        bool m_broken = false;
        QByteArray m_buffer;
        qint64 m_length = -1;
    };
};
