#include "platform/desktop/framestream.h"

#include <QtEndian>

QByteArray FrameStream::encode(const QByteArray &payload, int maxPayloadBytes)
{
    if (payload.size() > maxPayloadBytes)
        return {};
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

QList<QByteArray> FrameStream::Reader::feed(const QByteArray &bytes)
{
    QList<QByteArray> messages;
    if (m_broken)
        return messages;
    m_buffer += bytes;
    for (;;) {
        if (m_length < 0) {
            if (m_buffer.size() < kHeaderBytes)
                break;
            m_length = qFromBigEndian<quint32>(m_buffer.constData());
            m_buffer.remove(0, kHeaderBytes);
            if (m_length > m_max) {
                m_broken = true;
                m_buffer.clear();
                return messages;
            }
        }
        if (m_buffer.size() < m_length)
            break;
        messages.append(m_buffer.left(m_length));
        m_buffer.remove(0, m_length);
        m_length = -1;
    }
    return messages;
}
