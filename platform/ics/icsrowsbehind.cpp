#include "platform/ics/icsrowsbehind.h"

IcsRowsBehind::IcsRowsBehind(const IcsParseCache &storeCache) : m_storeCache(storeCache) {}

IcsRowsBehind::~IcsRowsBehind() = default;

void IcsRowsBehind::write(const IcsParseCache::NewRows &rows, const QStringList &removed, bool mayBeCut)
{
    if (rows.isEmpty() && removed.isEmpty())
        return;
    std::lock_guard writing(m_writing);
    // Opened at the first write: a store whose looks write nothing opens
    // no second connection.
    if (!m_connection)
        m_connection = std::make_unique<IcsParseCache>(m_storeCache.path(), &m_storeCache);
    if (mayBeCut) {
        std::lock_guard lock(m_cutMutex);
        m_cuttable = m_connection.get();
    }
    m_connection->update(rows, removed);
    if (mayBeCut) {
        std::lock_guard lock(m_cutMutex);
        m_cuttable = nullptr;
    }
}

void IcsRowsBehind::cutShort()
{
    std::lock_guard lock(m_cutMutex);
    if (m_cuttable)
        m_cuttable->interrupt();
}
