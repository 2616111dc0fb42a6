#include "settings/common/settingstablescreen.h"

#include "settings/common/sectionbands.h"
#include "settings/common/settingscell.h"

#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/style/stylemanager.h"

#include <QLabel>
#include <QResizeEvent>

SettingsTableScreen::SettingsTableScreen(QWidget *parent) : BaseTableViewController(parent)
{
    tableView()->setFrameShape(QFrame::NoFrame);
    tableView()->setBounces(false);
    setAutoFillBackground(true);
    connect(tableView(), &SectionedList::rowTapped, this, [this](const IndexPath &path) { didSelectRow(path); });
}

void SettingsTableScreen::viewDidLoad()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleManager::sharedManager().viewBackColor());
    setPalette(palette);
    SectionBands::paintGround(*tableView());
    BaseTableViewController::viewDidLoad();
    m_laidOutWidth = width();
}

void SettingsTableScreen::resizeEvent(QResizeEvent *event)
{
    BaseTableViewController::resizeEvent(event);
    // The bands' heights follow the width.
    if (isViewLoaded() && width() != m_laidOutWidth) {
        m_laidOutWidth = width();
        tableView()->reloadData();
    }
}

void SettingsTableScreen::showNavigationBar()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->setBarHidden(false);
}

SettingsCell *SettingsTableScreen::dequeueCell(SectionedList &list)
{
    return dequeueCell(list, SettingsCell::reuseId());
}

SettingsCell *SettingsTableScreen::dequeueCell(SectionedList &list, const QString &reuseIdentifier)
{
    if (auto *cell = static_cast<SettingsCell *>(list.dequeueReusableRow(reuseIdentifier)))
        return cell;
    return new SettingsCell(reuseIdentifier);
}

int SettingsTableScreen::headerHeight(int section) const
{
    return SectionBands::height(*tableView(), headerText(section));
}

QWidget *SettingsTableScreen::headerAt(SectionedList &, int section)
{
    return SectionBands::header(headerText(section));
}

int SettingsTableScreen::footerHeight(int section) const
{
    return SectionBands::height(*tableView(), footerText(section));
}

QWidget *SettingsTableScreen::footerAt(SectionedList &, int section)
{
    return SectionBands::footer(footerText(section));
}
