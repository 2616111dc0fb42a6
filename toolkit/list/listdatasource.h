#pragma once

#include "toolkit/list/indexpath.h"

class ListRow;
class QWidget;
class SectionedList;

// What a sectioned list asks of the screen that fills it.
class ListDataSource
{
public:
    virtual ~ListDataSource() = default;

    virtual int numberOfSections() const = 0;
    virtual int numberOfRows(int section) const = 0;
    // The filled row for a place: a row from list.dequeueReusableRow() with
    // the wanted identifier when the pool has one, else a new one. The list
    // takes it over.
    virtual ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) = 0;
    // Fills a row in view again for its place, after a deletion moved the
    // places: what a row shows of its place in the whole list (the number of
    // its entry across the sections) follows. By default the row stays as it is.
    virtual void refillRow(ListRow & /*row*/, const IndexPath & /*indexPath*/) {}
    // Height of a row; below zero: the list's default height.
    virtual int rowHeight(const IndexPath &) const { return -1; }
    virtual int headerHeight(int /*section*/) const { return 0; }
    // A new header widget for a section with a header height, or nullptr for
    // an empty band. The list takes it over and makes new ones at each full reload.
    virtual QWidget *headerAt(SectionedList & /*list*/, int /*section*/) { return nullptr; }
    // The same below a section's rows.
    virtual int footerHeight(int /*section*/) const { return 0; }
    virtual QWidget *footerAt(SectionedList & /*list*/, int /*section*/) { return nullptr; }
};
