#pragma once

#include "editing/presenting/pickerscreen.h"
#include "toolkit/list/listdatasource.h"

#include <QStringList>

#include <functional>
#include <optional>

class ToolbarItem;

// The editor's single-choice list (a repeat rule, an alert): the texts as
// rows, the current choice with a check mark, cancel in the toolbar and,
// unless a tap returns at once (tapReturn), Done. It hands the chosen row to
// the completion, or nothing for cancel and for Done before any tap; the
// opener maps rows to values and dismisses it. Without a completion it shows
// the restart notice and closes itself. It answers once. Texts are plain
// text. Main thread only.
class ItemSelectSubViewController final : public PickerScreen, private ListDataSource
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const std::optional<IndexPath> &chosen)>;

    explicit ItemSelectSubViewController(QWidget *parent = nullptr);
    ~ItemSelectSubViewController() override;

    // Set by the opener before it presents the screen.
    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    // The row with the check mark; none marks no row.
    void setSelectedIndex(const std::optional<IndexPath> &index);
    std::optional<IndexPath> selectedIndex() const { return m_selectedIndex; }
    void setTapReturn(bool tapReturn) { m_tapReturn = tapReturn; }
    bool tapReturn() const { return m_tapReturn; }
    void setCompletionBlock(CompletionBlock completion) { m_completionBlock = std::move(completion); }

    void didSelectRowAtIndexPath(const IndexPath &path);
    void tapOk();
    void tapCancel();

    SectionedList *myTableview() const { return list(); }
    ToolbarItem *cancelItem() const { return m_cancelItem; }
    // nullptr while a tap returns at once.
    ToolbarItem *doneItem() const { return m_doneItem; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // ListDataSource
    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override { return section == 0 ? int(m_items.size()) : 0; }
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;

    void buildToolbar();
    void finish(const std::optional<IndexPath> &chosen);

    bool m_tapReturn = false;
    QStringList m_items;
    std::optional<IndexPath> m_selectedIndex;
    CompletionBlock m_completionBlock;
    bool m_built = false;
    bool m_finished = false;
    ToolbarItem *m_cancelItem = nullptr;
    ToolbarItem *m_doneItem = nullptr;
};
