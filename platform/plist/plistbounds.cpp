#include "platform/plist/plistbounds.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

constexpr char kBinaryMagic[] = "bplist00";
constexpr int kTrailerSize = 32;

quint64 bigEndian(const uchar *bytes, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The object table of a binary property list, read only as far as the
// containers and their references go.
class BinaryObjects
{
public:
    explicit BinaryObjects(const QByteArray &data)
        : m_bytes(reinterpret_cast<const uchar *>(data.constData())), m_size(quint64(data.size()))
    {
    }

    bool readTrailer()
    {
        if (m_size < sizeof(kBinaryMagic) - 1 + kTrailerSize)
            return false;
        const uchar *trailer = m_bytes + m_size - kTrailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_count = bigEndian(trailer + 8, 8);
        m_top = bigEndian(trailer + 16, 8);
        m_tableOffset = bigEndian(trailer + 24, 8);
        const quint64 tableEnd = m_size - kTrailerSize;
        return m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 && m_count >= 1
               && m_top < m_count && m_tableOffset < tableEnd && m_count <= (tableEnd - m_tableOffset) / m_offsetSize;
    }

    quint64 count() const { return m_count; }
    quint64 top() const { return m_top; }

    // Where the references of object index start and how many there are
    // (none for anything that is not a container); false when malformed.
    bool references(quint64 index, quint64 *start, quint64 *refs) const
    {
        const quint64 offset = bigEndian(m_bytes + m_tableOffset + index * m_offsetSize, m_offsetSize);
        if (offset < sizeof(kBinaryMagic) - 1 || offset >= m_tableOffset)
            return false;
        const uchar marker = m_bytes[offset];
        const int type = marker >> 4;
        *refs = 0;
        if (type != 0xA && type != 0xB && type != 0xC && type != 0xD)
            return true;
        quint64 entries = marker & 0x0F;
        quint64 at = offset + 1;
        if (entries == 0x0F) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (at >= m_tableOffset || (m_bytes[at] >> 4) != 0x1 || (m_bytes[at] & 0x0F) > 3)
                return false;
            const int size = 1 << (m_bytes[at] & 0x0F);
            if (at + 1 + quint64(size) > m_tableOffset)
                return false;
            entries = bigEndian(m_bytes + at + 1, size);
            at += 1 + quint64(size);
        }
        const quint64 perEntry = type == 0xD ? 2 : 1;
        if (entries > (m_tableOffset - at) / (perEntry * m_refSize))
            return false;
        *start = at;
        *refs = entries * perEntry;
        return true;
    }

    quint64 reference(quint64 start, quint64 i) const { return bigEndian(m_bytes + start + i * m_refSize, m_refSize); }

private:
    const uchar *m_bytes;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    quint64 m_tableOffset = 0;
};

} // namespace

bool PlistBounds::withinBounds(const QByteArray &data, int maxDepth, qint64 maxNodes)
{
    if (data.startsWith(kBinaryMagic))
        return binaryWithinBounds(data, maxDepth, maxNodes);
    return xmlWithinBounds(data, maxDepth, maxNodes);
}

bool PlistBounds::xmlWithinBounds(const QByteArray &data, int maxDepth, qint64 maxNodes)
{
    // A real XML reader, so that comments, CDATA and the like count as they
    // do for libplist; every element counts.
    QXmlStreamReader reader(data);
    int depth = 0;
    qint64 nodes = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth + 1 || ++nodes > maxNodes)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

bool PlistBounds::binaryWithinBounds(const QByteArray &data, int maxDepth, qint64 maxNodes)
{
    BinaryObjects objects(data);
    if (!objects.readTrailer())
        return false;

    // Depth-first without recursion, each object once: how deep it nests and
    // how many nodes it becomes (counted once per reference, as libplist does).
    enum : uchar { Unseen, Open, Done };
    std::vector<uchar> state(objects.count(), Unseen);
    std::vector<uchar> depthOf(objects.count(), 0);
    std::vector<quint32> nodesOf(objects.count(), 0);
    struct Frame
    {
        quint64 index;
        quint64 start;
        quint64 refs;
        quint64 next;
        int depth;
        qint64 nodes;
    };
    std::vector<Frame> stack;
    const auto open = [&](quint64 index) {
        Frame frame{index, 0, 0, 0, 1, 1};
        if (!objects.references(index, &frame.start, &frame.refs))
            return false;
        state[index] = Open;
        stack.push_back(frame);
        return stack.size() <= std::size_t(maxDepth);
    };
    if (!open(objects.top()))
        return false;
    const auto within = [&](const Frame &frame) { return frame.depth <= maxDepth && frame.nodes <= maxNodes; };
    const auto addChild = [](Frame &parent, int depth, qint64 nodes) {
        parent.depth = std::max(parent.depth, depth + 1);
        parent.nodes += nodes;
    };
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next < frame.refs) {
            const quint64 child = objects.reference(frame.start, frame.next++);
            if (child >= objects.count() || state[child] == Open)
                return false; // out of range, or a cycle
            if (state[child] == Done) {
                addChild(frame, depthOf[child], nodesOf[child]);
                if (!within(frame))
                    return false;
            } else if (!open(child)) {
                return false;
            }
            continue;
        }
        const Frame done = frame;
        stack.pop_back();
        state[done.index] = Done;
        depthOf[done.index] = uchar(done.depth);
        nodesOf[done.index] = quint32(done.nodes);
        if (!stack.empty()) {
            addChild(stack.back(), done.depth, done.nodes);
            if (!within(stack.back()))
                return false;
        }
    }
    return true;
}
