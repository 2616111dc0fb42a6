#include "toolkit/controls/basetableviewcontroller.h"

#include "toolkit/list/sectionedlist.h"

#include <QVBoxLayout>

BaseTableViewController::BaseTableViewController(QWidget *parent)
    : QWidget(parent), m_tableView(new SectionedList(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

ListRow *BaseTableViewController::rowAt(SectionedList &, const IndexPath &)
{
    return nullptr;
}

void BaseTableViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Not in the constructor: a deriving screen answers only once it is built.
    m_loaded = true;
    m_tableView->setDataSource(this);
}
