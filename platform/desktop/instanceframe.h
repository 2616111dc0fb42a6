#pragma once

#include "platform/desktop/framestream.h"

#include <QByteArray>

// The framing of messages between two starts of the application: a length
// of 4 bytes (big-endian) and that many bytes of payload, one message per
// connection. The reader refuses a length above its bound before reading the
// payload, and anything after the payload.
class InstanceFrame
{
public:
    static constexpr int kHeaderBytes = FrameStream::kHeaderBytes;

    // Empty when the payload is over the bound.
    static QByteArray encode(const QByteArray &payload, int maxPayloadBytes);

    class Reader
    {
    public:
        enum class State { NeedMore, Complete, Invalid };

        explicit Reader(int maxPayloadBytes) : m_stream(maxPayloadBytes) {}

        // Takes bytes as they arrive.
        State feed(const QByteArray &bytes);
        State state() const { return m_state; }
        // The payload once Complete.
        const QByteArray &payload() const { return m_payload; }

    private:
        FrameStream::Reader m_stream;
        State m_state = State::NeedMore;
        QByteArray m_payload;
    };
};
