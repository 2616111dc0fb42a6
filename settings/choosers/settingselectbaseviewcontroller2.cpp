#include "settings/choosers/settingselectbaseviewcontroller2.h"

#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/host/settingsappdelegate.h"

#include "core/settings/userdefmanager.h"
#include "toolkit/controls/uiblockswitch.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"

#include <QPointer>

namespace {

constexpr qreal kMinimumScale = 0.5;

} // namespace

SettingSelectBaseViewController2::SettingSelectBaseViewController2(SettingsAppDelegate &host, QWidget *parent)
    : SettingsTableScreen(parent), m_host(host)
{
}

void SettingSelectBaseViewController2::setStUserDefKeys(const QStringList &keys)
{
    m_stUserDefKeys = keys;
    m_arSelectedValues.clear();
    const auto settings = UserDefManager::sharedManager();
    for (const QString &key : keys)
        m_arSelectedValues << (key.isEmpty() ? 0 : settings->integerForKey(key));
}

ListRow *SettingSelectBaseViewController2::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    const int section = indexPath.section;
    SettingsCell *cell = dequeueCell(list);
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->textLabel()->setMinimumScaleFactor(kMinimumScale);
    cell->textLabel()->setText(m_arDataSources.value(section).value(indexPath.row));
    const QString image = m_arDataSourceImgs.value(section).value(indexPath.row);
    cell->setImage(image.isEmpty() ? QImage() : ImageStore::sharedInstance().imageNamed(image));
    cell->setSelectionStyle(SettingsCell::SelectionStyle::None);

    const qint64 value = indexPath.row + valueOffset(section);
    const bool checked = typeOf(section) == AR_DATASOURCE_TYPE_TEXT && value == m_arSelectedValues.value(section, -1);
    cell->setAccessoryType(checked ? SettingsCell::AccessoryType::Checkmark : SettingsCell::AccessoryType::None);
    if (typeOf(section) == AR_DATASOURCE_TYPE_SWITCH) {
        const QString key = m_stUserDefKeys.value(section);
        QPointer<SettingSelectBaseViewController2> self(this);
        auto *toggle = UIBlockSwitch::switchWithState(UserDefManager::sharedManager()->integerForKey(key) != 0,
                                                      [self, section](bool on) {
                                                          if (self)
                                                              self->storeSwitch(section, on);
                                                      });
        cell->setAccessoryView(toggle);
    } else {
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

void SettingSelectBaseViewController2::storeSwitch(int section, bool on)
{
    UserDefManager::sharedManager()->setInteger(on ? 1 : 0, m_stUserDefKeys.value(section));
    m_host.setFlgAllEventNeedReload(true);
}

void SettingSelectBaseViewController2::didSelectRow(const IndexPath &indexPath)
{
    const int section = indexPath.section;
    if (section < 0 || section >= numberOfSections() || indexPath.row < 0 || indexPath.row >= numberOfRows(section))
        return;
    const QString type = typeOf(section);
    if (type == AR_DATASOURCE_TYPE_BUTTON) {
        // The action may close the chooser.
        SettingsAppDelegate &host = m_host;
        if (const ButtonAction action = m_arButtonActions.value(section))
            action();
        host.setFlgAllEventNeedReload(true);
        return;
    }
    if (type == AR_DATASOURCE_TYPE_SWITCH) {
        // The row's text turns the switch over, as the switch itself does.
        const QString key = m_stUserDefKeys.value(section);
        const bool on = UserDefManager::sharedManager()->integerForKey(key) == 0;
        UserDefManager::sharedManager()->setInteger(on ? 1 : 0, key);
        if (section < m_arSelectedValues.size())
            m_arSelectedValues[section] = on ? 1 : 0;
        tableView()->reloadData();
    } else {
        const qint64 value = indexPath.row + valueOffset(section);
        UserDefManager::sharedManager()->setInteger(value, m_stUserDefKeys.value(section));
        if (section < m_arSelectedValues.size())
            m_arSelectedValues[section] = value;
        tableView()->reloadData();
    }
    m_host.setFlgAllEventNeedReload(true);
}
