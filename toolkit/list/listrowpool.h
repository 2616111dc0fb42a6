#pragma once

#include "toolkit/list/indexpath.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

class ListRow;
class QWidget;

// The rows of a sectioned list: those in view by their place, and those out
// of view, hidden and without a place, waiting by reuse identifier for the
// data source to fill them again. Main thread only.
class ListRowPool
{
public:
    // The row in view at a place, or nullptr.
    ListRow *row(const IndexPath &path) const { return m_visible.value(path, nullptr); }
    bool isInView(const IndexPath &path) const { return m_visible.contains(path); }
    const QMap<IndexPath, ListRow *> &rowsInView() const { return m_visible; }

    // Puts a row into view at a place, on the viewport, out of the pool.
    void adopt(ListRow *row, const IndexPath &path, QWidget *viewport);
    // Takes the row at a place out of view without pooling it; nullptr when none.
    ListRow *take(const IndexPath &path);
    // Hides a row and pools it.
    void recycle(ListRow *row);
    void recycleAll();
    void recycleAllBut(const QList<IndexPath> &wanted);
    // The rows in view below a deleted one of the same section move up one place.
    void closeUp(const IndexPath &deleted);
    // A row out of the numbering (a deleted row sliding out).
    static void clearPlace(ListRow *row);

    // A pooled row, put back at rest, or nullptr when none waits.
    ListRow *dequeue(const QString &identifier);
    int pooledCount(const QString &identifier) const;

private:
    QMap<IndexPath, ListRow *> m_visible;
    QHash<QString, QVector<ListRow *>> m_pool;
};
