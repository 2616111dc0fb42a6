#include "settings/tab/settingsviewcontroller.h"

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "settings/common/settingscell.h"
#include "settings/host/settingsappdelegate.h"
#include "settings/tab/onegaiprompt.h"
#include "settings/tab/settingsmenucatalogue.h"
#include "settings/tab/sharetweet.h"
#include "settings/tab/supportmail.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingsScreen, "plovik.settings", QtInfoMsg)

namespace {

constexpr int kFirstHeaderHeight = 20;

} // namespace

SettingsViewController::SettingsViewController(SettingsAppDelegate &host, QWidget *parent)
    : SettingsTableScreen(parent), m_host(host), m_notices(m_host, m_util), m_pages(*this, *this),
      m_resets(m_host, *this)
{
    setWindowTitle(L(QStringLiteral("SETTINGS")));
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_ENTER_BACK_GROUND,
                                                    [this](const QVariantMap &) { enterBackTask(); });
}

SettingsViewController::~SettingsViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// --- Rows ------------------------------------------------------------------------------

int SettingsViewController::groupRow(int group)
{
    return SettingsTabRows::groupRow(group);
}

int SettingsViewController::numberOfRows(int section) const
{
    return section == 0 ? kMainRows : section == 1 ? SettingsTabRows::kMoreRows : 0;
}

ListRow *SettingsViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    SettingsCell *cell = dequeueCell(list);
    SettingsTabRows::fillRow(*cell, indexPath.section, indexPath.row,
                             indexPath.section == 0 && m_notices.showsNotice(indexPath.row));
    return cell;
}

int SettingsViewController::headerHeight(int section) const
{
    return section == 0 ? kFirstHeaderHeight : 0;
}

QWidget *SettingsViewController::headerAt(SectionedList &, int)
{
    return nullptr;
}

int SettingsViewController::footerHeight(int section) const
{
    return section == numberOfSections() - 1 ? kLastFooterHeight : kFooterHeight;
}

QWidget *SettingsViewController::footerAt(SectionedList &list, int section)
{
    if (section != numberOfSections() - 1)
        return nullptr;
    return SettingsTabRows::makeVersionFooter(list);
}

QString SettingsViewController::versionText()
{
    return SettingsTabRows::versionText();
}

// --- Badge, notices --------------------------------------------------------------------

void SettingsViewController::refreshTabBadge()
{
    m_notices.refreshTabBadge();
}

// --- Taps ------------------------------------------------------------------------------

void SettingsViewController::showNaviBar()
{
    if (!m_naviCon)
        return;
    // The bar of the root stack names the tab shown: the settings.
    if (QWidget *root = m_naviCon->rootScreen(); root && root != this)
        root->setWindowTitle(windowTitle());
    m_naviCon->setBarHidden(false);
}

void SettingsViewController::didSelectRow(const IndexPath &indexPath)
{
    showNaviBar();
    if (auto *cell = static_cast<SettingsCell *>(tableView()->rowWidget(indexPath));
        cell && cell->selectionStyle() == SettingsCell::SelectionStyle::Blue)
        cell->setHighlighted(true);
    if (indexPath.section == 0) {
        const QStringList notices = m_notices.takeNotices(indexPath.row);
        if (!notices.isEmpty())
            tableView()->reloadData();
        QWidget *before = m_naviCon ? m_naviCon->topScreen() : nullptr;
        selectMainRow(indexPath.row);
        QWidget *opened = m_naviCon && m_naviCon->topScreen() != before ? m_naviCon->topScreen() : nullptr;
        m_notices.showNotices(notices, opened);
    } else if (indexPath.section == 1) {
        selectMoreRow(indexPath.row);
    }
}

void SettingsViewController::selectMainRow(int row)
{
    switch (row) {
    case Help:
        if (CommonLangTools::isJa())
            pushScreen(m_host.makeHelpScreen());
        break;
    case Osusume:
        m_pages.openRecommendedSettings();
        break;
    case Mail:
        SupportMail::send();
        break;
    case PullTo:
        m_pages.openPullToChooser();
        break;
    default:
        if (row >= GroupBasic && row <= GroupNotif)
            m_pages.openGroup(row);
        break;
    }
}

void SettingsViewController::selectMoreRow(int row)
{
    switch (row) {
    case Tweet:
        m_util.alertMsg(L(QStringLiteral("Please tweet plovik!!!")));
        ShareTweet::open();
        viewWillAppear();
        break;
    case Review:
        m_host.doReview();
        break;
    case EtcApp:
        showSKStoreProductViewController();
        viewWillAppear();
        break;
    case Licence:
        pushScreen(m_host.makeLicenceScreen());
        break;
    case AllCheckDel:
        m_resets.confirmDeleteAllChecks();
        break;
    case ForceAliveSet:
        m_resets.confirmStartAfresh();
        if (auto *cell = static_cast<SettingsCell *>(tableView()->rowWidget({1, ForceAliveSet})))
            cell->setHighlighted(false);
        break;
    default:
        break;
    }
}

// --- Numbered settings -----------------------------------------------------------------

void SettingsViewController::execSubmenuProcWithKey(quint64 key, SettingsCell *cell)
{
    if (cell)
        SettingsMenuCatalogue::fillRow(key, *cell);
    else
        SettingsMenuCatalogue::performAction(key, *this);
}

void SettingsViewController::openMenuAt(qint64 menuKey)
{
    showNaviBar();
    if (menuKey < 0 || quint64(menuKey) > SettingsMenuCatalogue::kLastKey)
        return;
    const int depth = m_naviCon ? m_naviCon->depth() : 0;
    execSubmenuProcWithKey(quint64(menuKey), nullptr);
    if (m_naviCon && m_naviCon->depth() > depth)
        qCInfo(lcSettingsScreen) << "settings page" << menuKey << "shows"
                                 << m_naviCon->topScreen()->metaObject()->className();
}

void SettingsViewController::pushScreen(QWidget *screen)
{
    if (!screen)
        return;
    if (!m_naviCon) {
        delete screen;
        return;
    }
    m_naviCon->push(screen, true);
}

// --- Actions ---------------------------------------------------------------------------

void SettingsViewController::showSKStoreProductViewController()
{
    m_host.presentMoreApps(this);
}

void SettingsViewController::enterBackTask()
{
    if (!m_naviCon)
        return;
    if (qobject_cast<SettingCalColorViewController *>(m_naviCon->topScreen()))
        m_naviCon->pop(false);
    if (qobject_cast<choicecalendarView *>(m_naviCon->topScreen()))
        m_naviCon->pop(false);
    if (qobject_cast<choicecalendarView2 *>(m_naviCon->topScreen()))
        m_naviCon->pop(false);
}

// --- Appearing -------------------------------------------------------------------------

void SettingsViewController::viewWillAppear()
{
    refreshTabBadge();
    m_host.resetTimer();
    tableView()->reloadData();
    showRequestPrompt();
}

void SettingsViewController::viewDidAppear()
{
    showNaviBar();
    qCInfo(lcSettingsScreen) << "settings on screen:" << tableView()->numberOfRows(0) << "+"
                             << tableView()->numberOfRows(1) << "rows";
}

void SettingsViewController::viewWillDisappear()
{
    m_host.setMiniCalNeedReload();
}

bool SettingsViewController::isModalOpen() const
{
    return (m_naviCon && m_naviCon->presentedScreen()) || AlertPresenter::current().isPresenting(this);
}

void SettingsViewController::showRequestPrompt()
{
    if (!OnegaiPrompt::isDue() || isModalOpen())
        return;
    QPointer<SettingsViewController> self(this);
    AlertPresenter::current().present(this, OnegaiPrompt::request(this, [self] {
                                          if (self && self->m_naviCon)
                                              if (QWidget *request = self->m_host.makeOnegaiScreen())
                                                  self->m_naviCon->presentFullScreen(request, true);
                                      }));
}
