#include "toolkit/controls/basetableviewcontroller.h"

#include "toolkit/list/sectionedlist.h"

#include <QVBoxLayout>

BaseTableViewController::BaseTableViewController(QWidget *parent)
    : ViewController(parent), m_tableView(new SectionedList(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tableView, 1);
}

BaseTableViewController::~BaseTableViewController()
{
    // The list may still ask its source while it goes; the screen is gone by then.
    m_tableView->setDataSource(nullptr);
}

ListRow *BaseTableViewController::rowAt(SectionedList &, const IndexPath &)
{
    return nullptr;
}

void BaseTableViewController::viewDidLoad()
{
    // Not in the constructor: a deriving screen answers only once it is built.
    m_tableView->setDataSource(this);
}
