#include "settings/common/settingsubviewcontroller.h"

#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "toolkit/list/sectionedlist.h"

#include <QPointer>

namespace {

constexpr qreal kMinimumScale = 0.5;

} // namespace

SettingSubViewController::SettingSubViewController(QWidget *parent) : SettingsTableScreen(parent)
{
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_WILL_ENTER_FOREGROUND,
                                                    [this](const QVariantMap &) { enterForegroundTask(); });
}

SettingSubViewController::~SettingSubViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

ListRow *SettingSubViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    SettingsCell *cell = dequeueCell(list);
    cell->textLabel()->setMinimumScaleFactor(kMinimumScale);
    if (const auto &fill = m_arRows.value(indexPath.row).cellForRow)
        fill(*cell);
    return cell;
}

void SettingSubViewController::didSelectRow(const IndexPath &indexPath)
{
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= m_arRows.size())
        return;
    // The action may push a screen over the list or take the list away.
    QPointer<SettingSubViewController> self(this);
    if (const std::function<void()> action = m_arRows[indexPath.row].didSelectRow)
        action();
    if (self)
        self->tableView_reloadData();
}

void SettingSubViewController::tableView_reloadData()
{
    tableView()->reloadRows(tableView()->visibleIndexPaths());
}

void SettingSubViewController::enterForegroundTask()
{
    QPointer<SettingSubViewController> self(this);
    MainThread::runBlocking([self] {
        if (self && self->isViewLoaded())
            self->tableView()->reloadData();
    });
}

void SettingSubViewController::viewWillAppear()
{
    tableView()->deselect();
}

void SettingSubViewController::viewDidAppear()
{
    showNavigationBar();
}
