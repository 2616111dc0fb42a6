#include "toolkit/list/listgeometry.h"

#include "toolkit/list/listdatasource.h"

#include <algorithm>

void ListGeometry::rebuild(const ListDataSource *source, int defaultRowHeight, const IndexPath &gapAt, int gapHeight)
{
    m_sections.clear();
    const int sections = source ? std::max(0, source->numberOfSections()) : 0;
    int y = 0;
    for (int s = 0; s < sections; ++s) {
        Section geometry;
        geometry.top = y;
        geometry.headerHeight = std::max(0, source->headerHeight(s));
        y += geometry.headerHeight;
        const int rows = std::max(0, source->numberOfRows(s));
        for (int r = 0; r < rows; ++r) {
            if (gapAt.isValid() && gapAt == IndexPath{s, r})
                y += gapHeight;
            const int sourceHeight = source->rowHeight({s, r});
            const int height = sourceHeight < 0 ? defaultRowHeight : sourceHeight;
            geometry.rowTops.append(y);
            geometry.rowHeights.append(height);
            y += height;
        }
        if (gapAt.isValid() && gapAt == IndexPath{s, rows})
            y += gapHeight;
        geometry.footerTop = y;
        geometry.footerHeight = std::max(0, source->footerHeight(s));
        y += geometry.footerHeight;
        m_sections.append(geometry);
    }
    m_contentHeight = y;
}

int ListGeometry::numberOfRows(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return 0;
    return static_cast<int>(m_sections[section].rowTops.size());
}

QRect ListGeometry::rowRect(const IndexPath &path, int width) const
{
    if (path.section < 0 || path.section >= m_sections.size() || path.row < 0 ||
        path.row >= m_sections[path.section].rowTops.size())
        return {};
    const Section &g = m_sections[path.section];
    return QRect(0, g.rowTops[path.row], width, g.rowHeights[path.row]);
}

QRect ListGeometry::headerRect(int section, int width) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRect(0, m_sections[section].top, width, m_sections[section].headerHeight);
}

QRect ListGeometry::footerRect(int section, int width) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRect(0, m_sections[section].footerTop, width, m_sections[section].footerHeight);
}

IndexPath ListGeometry::indexPathAt(int contentY) const
{
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section &g = m_sections[s];
        const auto it = std::upper_bound(g.rowTops.cbegin(), g.rowTops.cend(), contentY);
        if (it == g.rowTops.cbegin())
            continue;
        const int r = static_cast<int>(it - g.rowTops.cbegin()) - 1;
        if (contentY < g.rowTops[r] + g.rowHeights[r])
            return {s, r};
    }
    return {};
}

QList<IndexPath> ListGeometry::rowsBetween(int top, int bottom) const
{
    QList<IndexPath> rows;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section &g = m_sections[s];
        for (int r = 0; r < g.rowTops.size(); ++r) {
            if (g.rowTops[r] + g.rowHeights[r] > top && g.rowTops[r] < bottom)
                rows.append({s, r});
        }
    }
    return rows;
}

int ListGeometry::gapTop(const IndexPath &at, int gapHeight) const
{
    if (at.section >= m_sections.size())
        return m_contentHeight;
    const Section &g = m_sections[at.section];
    if (at.row < g.rowTops.size())
        return g.rowTops[at.row] - gapHeight;
    return g.rowTops.isEmpty() ? g.top + g.headerHeight : g.rowTops.last() + g.rowHeights.last();
}
