#include "platform/desktop/instanceframe.h"

#include <QtEndian>

QByteArray InstanceFrame::encode(const QByteArray &payload, int maxPayloadBytes)
{
    if (payload.size() > maxPayloadBytes)
        return {};
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

InstanceFrame::Reader::State InstanceFrame::Reader::feed(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return m_state;
    if (m_state != State::NeedMore)
        return m_state = State::Invalid; // nothing may follow a message or a fault
    qsizetype used = 0;
    if (m_length < 0) {
        used = std::min<qsizetype>(kHeaderBytes - m_header.size(), bytes.size());
        m_header += bytes.left(used);
        if (m_header.size() < kHeaderBytes)
            return m_state;
        m_length = qFromBigEndian<quint32>(m_header.constData());
        if (m_length > m_max)
            return m_state = State::Invalid;
    }
    const QByteArray rest = bytes.mid(used);
    if (m_payload.size() + rest.size() > m_length)
        return m_state = State::Invalid;
    m_payload += rest;
    if (m_payload.size() == m_length)
        m_state = State::Complete;
    return m_state;
}
