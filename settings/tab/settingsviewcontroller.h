#pragma once

#include "settings/common/settingstablescreen.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/tab/settingstabnotices.h"
#include "settings/tab/settingstabpages.h"
#include "settings/tab/settingstabresets.h"
#include "settings/tab/settingstabrows.h"

#include "toolkit/navigation/navigationstack.h"
#include "toolkit/util/util.h"

#include <QPointer>

class SettingsAppDelegate;
class SettingsCell;

// The settings tab, made anew at every build of the tab set. Two sections:
// the help page, the recommended settings, the five groups of numbered
// settings, the support mail and the pull-gesture chooser; then a post
// about the application, the review, other applications, the
// acknowledgements, deleting every tick and star, and starting the settings
// afresh. Rows of the first section carry the one-time "new" notices (and
// the tab its badge); the version line stands below. Every sub-screen is
// pushed on the root navigation stack (naviCon). On entering the background
// the calendar screens it opened close. Its parts: the rows' looks
// (SettingsTabRows), the notices (SettingsTabNotices), the screens the first
// section pushes (SettingsTabPages) and the resets (SettingsTabResets). The
// numbered settings' actions see it as their SettingsMenuContext. Main
// thread only.
class SettingsViewController : public SettingsTableScreen, public SettingsMenuContext
{
    Q_OBJECT
public:
    static constexpr int kNoticeMarkerTag = SettingsTabRows::kNoticeMarkerTag;
    static constexpr int kMainRows = SettingsTabRows::kMainRows;

    using enum SettingsTabRows::MainRow;
    using enum SettingsTabRows::MoreRow;

    explicit SettingsViewController(SettingsAppDelegate &host, QWidget *parent = nullptr);
    ~SettingsViewController() override;

    void setNaviCon(NavigationStack *navigation) { m_naviCon = navigation; }

    // The tab's badge: "new" while a row of the first section has a notice.
    void refreshTabBadge();
    void setDisplayed(bool displayed) { m_isDisplayed = displayed; }
    bool isDisplayed() const { return m_isDisplayed; }
    // Shows the navigation bar and opens numbered setting menuKey as a tap on
    // its row would; only 0 to 46 act.
    void openMenuAt(qint64 menuKey);
    // With a cell: fills it as the number's row; without: the number's action.
    void execSubmenuProcWithKey(quint64 key, SettingsCell *cell);

    // "【DERUR】PLOVIK　<version>_<build> [A]", "[B]" in backup mode.
    static QString versionText();
    // The row of a group of numbered settings, -1 for none.
    static int groupRow(int group);

    int numberOfSections() const override { return 2; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;
    int footerHeight(int section) const override;
    QWidget *footerAt(SectionedList &list, int section) override;

protected:
    void didSelectRow(const IndexPath &indexPath) override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    static constexpr int kFooterHeight = 40;
    static constexpr int kLastFooterHeight = 100;

    // --- SettingsMenuContext
    SettingsAppDelegate &host() const override { return m_host; }
    // nullptr while the screen stands on no stack.
    NavigationStack *naviCon() const override { return m_naviCon; }
    // Pushes a sub-screen on naviCon (animated); nullptr pushes nothing.
    void pushScreen(QWidget *screen) override;

    void showNaviBar();
    void selectMainRow(int row);
    void selectMoreRow(int row);
    void showSKStoreProductViewController();
    // On entering the background: the colour screen, then the calendar
    // choice list, then the calendar picker are popped when on top.
    void enterBackTask();
    void showRequestPrompt();
    bool isModalOpen() const;

    SettingsAppDelegate &m_host;
    QPointer<NavigationStack> m_naviCon;
    Util m_util;
    bool m_isDisplayed = false;
    SettingsTabNotices m_notices;
    SettingsTabPages m_pages;
    SettingsTabResets m_resets;
};
