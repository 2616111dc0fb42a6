#pragma once

#include "toolkit/list/indexpath.h"

#include <QList>
#include <QRect>
#include <QVector>

class ListDataSource;

// Where a sectioned list's sections, header and footer bands and rows lie,
// in content coordinates (0 is the top of the first section), as a data
// source measures them, with the gap a deleted row leaves while it closes.
class ListGeometry
{
public:
    struct Section
    {
        int top = 0;
        int headerHeight = 0;
        QVector<int> rowTops;
        QVector<int> rowHeights;
        int footerTop = 0;
        int footerHeight = 0;
    };

    // Measures everything anew: rows without a height of their own get
    // defaultRowHeight; a gap of gapHeight lies before the row gapAt (after
    // the last row when gapAt.row is one past it; none when gapAt is invalid).
    void rebuild(const ListDataSource *source, int defaultRowHeight, const IndexPath &gapAt, int gapHeight);

    int numberOfSections() const { return static_cast<int>(m_sections.size()); }
    int numberOfRows(int section) const;
    int contentHeight() const { return m_contentHeight; }
    // A section's measures; section must exist.
    const Section &section(int section) const { return m_sections[section]; }

    // Null for a place that does not exist.
    QRect rowRect(const IndexPath &path, int width) const;
    QRect headerRect(int section, int width) const;
    QRect footerRect(int section, int width) const;
    // The row at a content height; invalid over bands and gaps and below the rows.
    IndexPath indexPathAt(int contentY) const;
    // The rows that reach into the content between top and bottom (bottom excluded), in order.
    QList<IndexPath> rowsBetween(int top, int bottom) const;
    // The top of a gap of gapHeight before the row at (see rebuild); the
    // content's end for a section that does not exist.
    int gapTop(const IndexPath &at, int gapHeight) const;

private:
    QVector<Section> m_sections;
    int m_contentHeight = 0;
};
