#include "platform/desktop/instanceframe.h"

QByteArray InstanceFrame::encode(const QByteArray &payload, int maxPayloadBytes)
{
    return FrameStream::encode(payload, maxPayloadBytes);
}

InstanceFrame::Reader::State InstanceFrame::Reader::feed(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return m_state;
    if (m_state != State::NeedMore)
        return m_state = State::Invalid; // nothing may follow a message or a fault
    const QList<QByteArray> messages = m_stream.feed(bytes);
    if (m_stream.isBroken() || messages.size() > 1 || (messages.size() == 1 && m_stream.holdsPartialMessage()))
        return m_state = State::Invalid;
    if (messages.size() == 1) {
        m_payload = messages.first();
        m_state = State::Complete;
    }
    return m_state;
}
