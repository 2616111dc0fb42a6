#pragma once

#include "editing/editor/eventeditpresets.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/listdatasource.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

class EventEditDraft;
class EventEditExits;
class ListRow;

// The table of the event editor: its sections (eight for a detached
// occurrence), rows, heights, the 5-point bands between sections and the
// delete button under the last section of an existing event, over the list
// it fills. Every row is filled anew from the edited copy whenever it is
// asked for. The all-day switch and the star change the copy; the delete
// button starts the editor's delete. It keeps the presets whose texts the
// rows show. Main thread only.
class EventEditTable final : public ListDataSource
{
public:
    static constexpr int kDeleteFooterHeight = 74;
    static constexpr int kStarButtonWidth = 50;
    static constexpr int kStarButtonHeight = 40;

    EventEditTable(SectionedList &list, EventEditDraft &draft, EventEditExits &exits);
    ~EventEditTable() override;

    // Built when the editor loads (or at this first call).
    const EventEditPresets &presets();

    // Every row filled again.
    void reloadTable();
    // Fills one row again; logicalSection in the editor's nine.
    void reloadRow(int logicalSection, int row);
    // Scrolls the row to the middle of the table, at once.
    void scrollRowToMiddle(int logicalSection, int row);
    // The end of a sub-screen's result for a row: the row filled again when
    // something came back, scrolled to the middle, the sub-screen dismissed.
    void finishRow(int logicalSection, int row, bool changed, QWidget *subScreen);

    // The all-day switch and the star button, while the editor takes input.
    void changeAlldat(bool on);
    void changeStar();

    // The logical section of a table section.
    int logicalSection(int tableSection) const;
    // Fills a row of the table's place with the texts, switch state and star.
    void refleshCellValue(ListRow &cell, const IndexPath &indexPath);
    // The star row's image for the copy's star now.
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

    SectionedList &m_list;
    EventEditDraft &m_draft;
    EventEditExits &m_exits;
    std::unique_ptr<EventEditPresets> m_presets;
    QPointer<SkinButton> m_starButton;
    QPointer<QPushButton> m_deleteButton;
};
