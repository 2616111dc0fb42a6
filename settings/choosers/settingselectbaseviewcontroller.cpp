#include "settings/choosers/settingselectbaseviewcontroller.h"

#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/host/settingsappdelegate.h"

#include "core/settings/userdefmanager.h"
#include "toolkit/list/sectionedlist.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChooser, "plovik.settings", QtInfoMsg)

namespace {

constexpr qreal kMinimumScale = 0.5;
constexpr int kMaxLines = 2;

} // namespace

SettingSelectBaseViewController::SettingSelectBaseViewController(SettingsAppDelegate &host, QWidget *parent)
    : SettingsTableScreen(parent), m_host(host)
{
}

void SettingSelectBaseViewController::setArDataSource(const QStringList &texts)
{
    m_arDataSource = texts;
    if (isViewLoaded())
        tableView()->reloadData();
}

void SettingSelectBaseViewController::setStUserDefKey(const QString &key)
{
    m_stUserDefKey = key;
    if (!key.isEmpty())
        m_selectedValue = UserDefManager::sharedManager()->integerForKey(key);
}

int SettingSelectBaseViewController::numberOfRows(int section) const
{
    return section == 0 ? int(m_arDataSource.size()) : 0;
}

ListRow *SettingSelectBaseViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    SettingsCell *cell = dequeueCell(list);
    CellTextLabel *text = cell->textLabel();
    text->setAdjustsFontSizeToFitWidth(true);
    text->setMinimumScaleFactor(kMinimumScale);
    text->setNumberOfLines(kMaxLines);
    text->setText(m_arDataSource.value(indexPath.row));
    cell->setSelectionStyle(SettingsCell::SelectionStyle::None);
    cell->setAccessoryType(indexPath.row == m_selectedValue ? SettingsCell::AccessoryType::Checkmark
                                                            : SettingsCell::AccessoryType::None);
    cell->setAccessoryView(nullptr);
    return cell;
}

void SettingSelectBaseViewController::didSelectRow(const IndexPath &indexPath)
{
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= m_arDataSource.size())
        return;
    UserDefManager::sharedManager()->setInteger(indexPath.row, m_stUserDefKey);
    m_selectedValue = indexPath.row;
    tableView()->reloadData();
    m_host.setFlgAllEventNeedReload(true);
    if (m_completionHandler)
        m_completionHandler(true);
}

void SettingSelectBaseViewController::viewDidAppear()
{
    SettingsTableScreen::viewDidAppear();
    qCInfo(lcChooser).noquote() << "chooser on screen:" << m_stUserDefKey;
}
