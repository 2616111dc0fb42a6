#include "settings/tab/settingsviewcontroller.h"

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/colors/settingcalcolorviewcontroller.h"
#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/common/settingslook.h"
#include "settings/host/settingsappdelegate.h"
#include "settings/tab/onegaiprompt.h"
#include "settings/tab/settingsmenucatalogue.h"
#include "settings/tab/settingsubviewcontroller.h"
#include "settings/tab/settingviewalertmanager.h"
#include "settings/tab/sharetweet.h"
#include "settings/tab/supportmail.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"

#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingsScreen, "plovik.settings", QtInfoMsg)

namespace {

struct RowLook
{
    const char *textKey;
    const char *image;
    bool disclosure;
};

const RowLook kMainRows[SettingsViewController::kMainRows] = {
    {"HELP", "st_help.png", true},
    {"OSUSUME", "st_help.png", true},
    {"SG_BASIC", "st_cal.png", true},
    {"SG_SCHEDULE", "st_add_red.png", true},
    {"SG_DISPLAY", "st_tab.png", true},
    {"SG_OPE", "st_spacetap.png", true},
    {"SG_NOTIF", "st_vnt1.png", true},
    {"SEND SUPPORT MAIL", "st_mail.png", true},
    {"SETTINGS_PULLTO_SETTING", "st_pulref.png", true},
};

const RowLook kMoreRows[SettingsViewController::kMoreRows] = {
    {"TWITTER_SENDEN", "st_twitter.png", true},
    {"ReviewItunes", "st_itunes.png", true},
    {"SETTINGS2_ETCAPP", "st_osusume.png", true},
    {"Licence", "st_licence.png", true},
    {"ALL_CHECK_DEL", "st_alldel.png", false},
    {"FORCEALIVESET", "st_alldel.png", false},
};

// The group lists in the order of their rows.
constexpr SettingsGroup kGroups[] = {SettingsGroup::Basic, SettingsGroup::Schedule, SettingsGroup::Display,
                                     SettingsGroup::Ope, SettingsGroup::Notif};

// The marker stands before the row's arrow; the text shrinks rather than run under it.
const QSize kNoticeMarkerSize(41, 19);
constexpr qreal kMinimumTextScale = 0.7;
constexpr int kFirstHeaderHeight = 20;
constexpr int kPullToChoices = 5;
// How often the recommended settings' notice is counted, and when it shows.
const QString kOsusumeCountKey = QStringLiteral("OSUSUME_INFO_CNT");
constexpr qint64 kOsusumeCountLimit = 5;
const QString kOsusumeToast = QStringLiteral(
    "Web上のブログに掲載したオススメ設定です。除去するようにしていますが、誤って広告が表示がされる場合があります。"
    "ご容赦ください。");

const RowLook &lookOf(int section, int row)
{
    return section == 0 ? kMainRows[row] : kMoreRows[row];
}

} // namespace

SettingsViewController::SettingsViewController(SettingsAppDelegate &host, QWidget *parent)
    : SettingsTableScreen(parent), m_host(host)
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

QString SettingsViewController::rowText(int section, int row)
{
    if (isPlainSettingsRow(section, row))
        return QStringLiteral("Settings");
    if (section == 1 && row == Licence)
        return QStringLiteral("Licence");
    return L(QString::fromLatin1(lookOf(section, row).textKey));
}

int SettingsViewController::groupRow(int group)
{
    for (int i = 0; i < int(std::size(kGroups)); ++i) {
        if (int(kGroups[i]) == group)
            return GroupBasic + i;
    }
    return -1;
}

bool SettingsViewController::isPlainSettingsRow(int section, int row)
{
    return section == 0 && row == Help && !CommonLangTools::isJa();
}

bool SettingsViewController::showsNotice(int row) const
{
    return !isPlainSettingsRow(0, row) && SettingViewAlertManager::sharedManager().hasMessageAtRow(row);
}

int SettingsViewController::numberOfRows(int section) const
{
    return section == 0 ? kMainRows : section == 1 ? kMoreRows : 0;
}

ListRow *SettingsViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    SettingsCell *cell = dequeueCell(list);
    if (!cell->viewWithTag(kNoticeMarkerTag)) {
        auto *marker = new QLabel;
        marker->setScaledContents(true);
        marker->setPixmap(QPixmap::fromImage(ImageStore::sharedInstance().imageNamed(QStringLiteral("new1.png"))));
        cell->addBadgeView(marker, kNoticeMarkerTag, kNoticeMarkerSize);
    }
    const int section = indexPath.section;
    const int row = indexPath.row;
    cell->setBadgeVisible(section == 0 && showsNotice(row));
    cell->textLabel()->setText(rowText(section, row));
    cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell->textLabel()->setMinimumScaleFactor(kMinimumTextScale);
    if (isPlainSettingsRow(section, row)) {
        cell->setSelectionStyle(SettingsCell::SelectionStyle::None);
        return cell;
    }
    const RowLook &look = lookOf(section, row);
    cell->setImage(ImageStore::sharedInstance().imageNamed(QString::fromLatin1(look.image)));
    cell->setAccessoryType(look.disclosure ? SettingsCell::AccessoryType::DisclosureIndicator
                                           : SettingsCell::AccessoryType::None);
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
    auto *footer = new QWidget;
    auto *label = new QLabel(versionText(), footer);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SettingsLook::bandTextColor());
    label->setPalette(palette);
    label->setGeometry(2, 40, list.viewport()->width() - 4, 50);
    return footer;
}

QString SettingsViewController::versionText()
{
    const QString mode = UserDefManager::sharedManager()->isBackupMode() ? QStringLiteral("[B]") : QStringLiteral("[A]");
    const QString inner = QStringLiteral("PLOVIK　%1_%2 %3")
                              .arg(QStringLiteral(PLOVIK_VERSION_STRING), QStringLiteral(PLOVIK_BUILD_NUMBER), mode);
    return QStringLiteral("【DERUR】%1").arg(inner);
}

// --- Badge, notices --------------------------------------------------------------------

void SettingsViewController::refreshTabBadge()
{
    m_host.setSettingsTabBadge({});
    for (int row = 0; row < kMainRows; ++row) {
        if (SettingViewAlertManager::sharedManager().hasMessageAtRow(row)) {
            m_host.setSettingsTabBadge(QStringLiteral("new"));
            return;
        }
    }
}

void SettingsViewController::readNotices(int row)
{
    if (!showsNotice(row))
        return;
    SettingViewAlertManager &notices = SettingViewAlertManager::sharedManager();
    while (const std::optional<QString> message = notices.getMessageAndCompleteAtRow(row))
        m_util.alertMsg(*message);
    tableView()->reloadData();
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
        readNotices(indexPath.row);
        selectMainRow(indexPath.row);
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
        openRecommendedSettings();
        break;
    case Mail:
        SupportMail::send();
        break;
    case PullTo:
        openPullToChooser();
        break;
    default:
        if (row >= GroupBasic && row <= GroupNotif)
            openGroup(row);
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
        confirm(L(QStringLiteral("SETTINGS2_ALLDEL_MES1")), L(QStringLiteral("SETTINGS2_ALLDEL_MES2")),
                [this] { doAllDel1(); });
        break;
    case ForceAliveSet:
        confirm(L(QStringLiteral("SETTINGS2_FORCEALIVESET_MES1")), L(QStringLiteral("SETTINGS2_FORCEALIVESET_MES2")),
                [this] { doForceSet1(); });
        if (auto *cell = static_cast<SettingsCell *>(tableView()->rowWidget({1, ForceAliveSet})))
            cell->setHighlighted(false);
        break;
    default:
        break;
    }
}

void SettingsViewController::openRecommendedSettings()
{
    QWidget *blog = m_host.makeRecommendedSettingsScreen(rowText(0, Osusume));
    if (!blog)
        return;
    pushScreen(blog);
    if (!CommonLangTools::isJa())
        return;
    const auto settings = UserDefManager::sharedManager();
    const qint64 opened = settings->integerForKey(kOsusumeCountKey);
    if (opened >= kOsusumeCountLimit)
        return;
    if (opened == 0 || opened == 3)
        PostNames::postToast(kOsusumeToast);
    settings->setInteger(opened + 1, kOsusumeCountKey);
}

void SettingsViewController::openGroup(int row)
{
    auto *group = new SettingSubViewController;
    group->setWindowTitle(rowText(0, row));
    QList<SettingSubViewController::Row> rows;
    // The list may outlive this screen (a rebuild of the tabs deletes it).
    QPointer<SettingsViewController> self(this);
    for (const int key : SettingsMenuCatalogue::groupKeys(kGroups[row - GroupBasic])) {
        rows.append({[self, key](SettingsCell &cell) {
                         if (self)
                             self->execSubmenuProcWithKey(quint64(key), &cell);
                     },
                     [self, key] {
                         if (self)
                             self->execSubmenuProcWithKey(quint64(key), nullptr);
                     }});
    }
    group->setArRows(rows);
    pushScreen(group);
}

void SettingsViewController::openPullToChooser()
{
    auto *chooser = new SettingSelectBaseViewController(m_host);
    chooser->setWindowTitle(rowText(0, PullTo));
    chooser->setHeadMessage(L(QStringLiteral("SETTINGS_PULLTO_SETTING_MESSAGE")));
    QStringList choices;
    for (int i = 1; i <= kPullToChoices; ++i)
        choices << L(QStringLiteral("SETTINGS_PULLTO_SETTING_menu%1").arg(i));
    chooser->setArDataSource(choices);
    chooser->setStUserDefKey(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING);
    pushScreen(chooser);
    m_host.setFlgResetTabBar(true);
}

void SettingsViewController::confirm(const QString &title, const QString &actionTitle, std::function<void()> action)
{
    AlertRequest sheet;
    sheet.kind = AlertRequest::Kind::ActionSheet;
    sheet.title = title;
    QPointer<SettingsViewController> self(this);
    sheet.actions = {{actionTitle, AlertAction::Style::Default,
                      [self, action = std::move(action)] {
                          if (self)
                              action();
                      }},
                     {QStringLiteral("cancel"), AlertAction::Style::Cancel, nullptr}};
    sheet.sourceView = this;
    sheet.sourceRect = QRect(rect().center(), QSize(1, 1));
    AlertPresenter::current().present(this, sheet);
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

void SettingsViewController::doAllDel1()
{
    const auto manager = EventManager::sharedManager();
    static_cast<void>(manager->resetCheck());
    static_cast<void>(manager->autoSaveCheck());
}

void SettingsViewController::doForceSet1()
{
    UserDefManager::sharedManager()->forceAliveSet();
    UserDefManager::dropManager();
    if (CommonLangTools::isJa()) {
        AlertRequest alert;
        alert.kind = AlertRequest::Kind::Alert;
        alert.title = QStringLiteral("設定を初期化します");
        alert.message = QStringLiteral("アプリを終了しますので、再度アプリを開いてください");
        SettingsAppDelegate *host = &m_host;
        alert.actions = {{QStringLiteral("OK"), AlertAction::Style::Default, [host] { host->quit(); }}};
        AlertPresenter::current().present(this, alert);
        return;
    }
    // The rebuild replaces this screen: nothing of it is used after.
    SettingsAppDelegate &host = m_host;
    host.setFlgResetTabBar(true);
    host.resetTabbar();
}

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
