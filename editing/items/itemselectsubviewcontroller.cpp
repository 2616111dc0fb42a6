#include "editing/items/itemselectsubviewcontroller.h"

#include "core/foundation/postnames.h"
#include "editing/presenting/detailrow.h"
#include "editing/presenting/editlook.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/subscreen.h"

namespace {

const QString kRowId = QStringLiteral("Cell");

} // namespace

ItemSelectSubViewController::ItemSelectSubViewController(QWidget *parent) : PickerScreen(parent)
{
    setObjectName(QStringLiteral("ItemSelectSubViewController"));
    EditLook::setColor(list()->viewport(), QPalette::Base, EditLook::groundColor());
    list()->setDataSource(this);
    connect(list(), &SectionedList::rowTapped, this, &ItemSelectSubViewController::didSelectRowAtIndexPath);
}

ItemSelectSubViewController::~ItemSelectSubViewController()
{
    list()->setDataSource(nullptr);
}

void ItemSelectSubViewController::setItems(const QStringList &items)
{
    m_items = items;
    list()->reloadData();
}

void ItemSelectSubViewController::setSelectedIndex(const std::optional<IndexPath> &index)
{
    m_selectedIndex = index;
    list()->reloadData();
}

void ItemSelectSubViewController::showEvent(QShowEvent *event)
{
    PickerScreen::showEvent(event);
    if (!m_built)
        buildToolbar();
}

void ItemSelectSubViewController::buildToolbar()
{
    m_built = true;
    m_cancelItem = toolbar()->addCancelItem();
    connect(m_cancelItem, &QAbstractButton::clicked, this, &ItemSelectSubViewController::tapCancel);
    toolbar()->addFlexibleSpace();
    if (!m_tapReturn) {
        m_doneItem = toolbar()->addDoneItem();
        connect(m_doneItem, &QAbstractButton::clicked, this, &ItemSelectSubViewController::tapOk);
    }
}

ListRow *ItemSelectSubViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    DetailRow *row = DetailRow::dequeue(list, kRowId);
    row->setText(m_items.value(indexPath.row));
    row->setAccessory(m_selectedIndex == indexPath ? DetailRow::Accessory::Checkmark : DetailRow::Accessory::None);
    return row;
}

void ItemSelectSubViewController::didSelectRowAtIndexPath(const IndexPath &path)
{
    if (m_finished || path.section != 0 || path.row < 0 || path.row >= m_items.size())
        return;
    const std::optional<IndexPath> before = m_selectedIndex;
    m_selectedIndex = path;
    if (before)
        list()->reloadRows({*before});
    list()->reloadRows({path});
    if (m_tapReturn)
        tapOk();
}

void ItemSelectSubViewController::tapOk()
{
    // What the list has as tapped; nothing tapped is a cancel.
    const IndexPath tapped = list()->selectedIndexPath();
    finish(tapped.isValid() ? std::optional<IndexPath>(tapped) : std::nullopt);
}

void ItemSelectSubViewController::tapCancel()
{
    finish(std::nullopt);
}

void ItemSelectSubViewController::finish(const std::optional<IndexPath> &chosen)
{
    if (m_finished)
        return;
    m_finished = true;
    for (ToolbarItem *item : {m_cancelItem, m_doneItem})
        if (item)
            item->setEnabled(false);
    if (m_completionBlock) {
        // The opener may dismiss (and so delete) the screen in its completion.
        const CompletionBlock completion = m_completionBlock;
        completion(chosen);
        return;
    }
    PostNames::postToast(RestartNotice::text);
    SubScreen::close(this);
}
