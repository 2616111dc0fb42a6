#pragma once

#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/listdatasource.h"

#include <QPointer>
#include <QPushButton>

class EventEditViewController;
class ListRow;

// The table of the event editor: its sections (eight for a detached
// occurrence), rows, heights, the 5-point bands between sections and the
// delete button under the last section of an existing event. Every row is
// filled anew from the editor's event whenever it is asked for. Main thread
// only.
class EventEditTable final : public ListDataSource
{
public:
    static constexpr int kDeleteFooterHeight = 74;
    static constexpr int kStarButtonWidth = 50;
    static constexpr int kStarButtonHeight = 40;

    explicit EventEditTable(EventEditViewController &editor) : m_editor(editor) {}

    // The logical section of a table section.
    int logicalSection(int tableSection) const;
    // Fills a row of the table's place with the texts, switch state and star.
    void refleshCellValue(ListRow &cell, const IndexPath &indexPath);
    // The star row's image for the editor's star now.
    void refreshStarButton();

    // The star button and the delete button while their row or band exists.
    SkinButton *starButton() const { return m_starButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

    // ListDataSource
    int numberOfSections() const override;
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &indexPath) const override;
    int headerHeight(int section) const override;
    int footerHeight(int section) const override;
    QWidget *footerAt(SectionedList &list, int section) override;

private:
    bool detached() const;
    ListRow *makeTextCell(SectionedList &list, int logical, int row);
    ListRow *makeStarCell(SectionedList &list);
    QWidget *makeDeleteFooter(SectionedList &list);

    EventEditViewController &m_editor;
    QPointer<SkinButton> m_starButton;
    QPointer<QPushButton> m_deleteButton;
};
