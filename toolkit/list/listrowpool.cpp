#include "toolkit/list/listrowpool.h"

#include "toolkit/list/listrow.h"

void ListRowPool::adopt(ListRow *row, const IndexPath &path, QWidget *viewport)
{
    if (row->parentWidget() != viewport)
        row->setParent(viewport);
    for (auto &pooled : m_pool)
        pooled.removeAll(row);
    row->m_indexPath = path;
    m_visible.insert(path, row);
    row->show();
}

ListRow *ListRowPool::take(const IndexPath &path)
{
    return m_visible.take(path);
}

void ListRowPool::recycle(ListRow *row)
{
    row->hide();
    row->m_indexPath = {};
    QVector<ListRow *> &pool = m_pool[row->reuseIdentifier()];
    if (!pool.contains(row))
        pool.append(row);
}

void ListRowPool::recycleAll()
{
    for (ListRow *row : std::as_const(m_visible))
        recycle(row);
    m_visible.clear();
}

void ListRowPool::recycleAllBut(const QList<IndexPath> &wanted)
{
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wanted.contains(it.key())) {
            recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
}

void ListRowPool::closeUp(const IndexPath &deleted)
{
    QMap<IndexPath, ListRow *> renumbered;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        IndexPath p = it.key();
        if (p.section == deleted.section && p.row > deleted.row)
            --p.row;
        it.value()->m_indexPath = p;
        renumbered.insert(p, it.value());
    }
    m_visible = renumbered;
}

void ListRowPool::clearPlace(ListRow *row)
{
    row->m_indexPath = {};
}

ListRow *ListRowPool::dequeue(const QString &identifier)
{
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->isEmpty())
        return nullptr;
    ListRow *row = it->takeLast();
    row->prepareForReuse();
    return row;
}

int ListRowPool::pooledCount(const QString &identifier) const
{
    return static_cast<int>(m_pool.value(identifier).size());
}
