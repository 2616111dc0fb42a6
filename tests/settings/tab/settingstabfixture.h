#pragma once

// The settings tab on a phone-sized offscreen window: the settings screen as
// the root of a navigation stack, over the fake store (calendars "Home" and
// "Work"), with a recording application delegate, alert presenter and URL
// route, banners that run unseen (their last text is read back), and the
// stepping clock.

#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/tab/settingsviewcontroller.h"
#include "settings/tab/settingviewalertmanager.h"

#include "tests/settings/calendarscreensfixture.h"
#include "tests/support/recordingalertpresenter.h"
#include "tests/support/recordingurlopening.h"
#include "toolkit/overlays/rnnotificationview.h"

class SettingsTabTest : public FakeCalendarScreens
{
protected:
    SettingsTabTest()
    {
        standIns.above.push_back({[presenter = alerts] { AlertPresenter::install(presenter); },
                                  [] { AlertPresenter::install(nullptr); }});
        standIns.above.push_back(
            {[] { RNNotificationView::setWindowSource([] { return static_cast<QWidget *>(nullptr); }); },
             [] { RNNotificationView::setWindowSource(nullptr); }});
    }

    void SetUp() override
    {
        FakeCalendarScreens::SetUp();
        UrlOpening::install(urls);
        SettingViewAlertManager::dropManager();
    }

    void TearDown() override
    {
        stack.reset();
        UrlOpening::install(nullptr);
        SettingViewAlertManager::dropManager();
        delete RNNotificationView::sharedInstance();
        FakeCalendarScreens::TearDown();
    }

    // A new settings tab as the stack's root, shown and settled; the notices
    // are read from the settings at the first use after a (re)start.
    SettingsViewController *openSettings()
    {
        showStack();
        auto *screen = new SettingsViewController(host);
        screen->setNaviCon(stack.get());
        stack->setRootScreen(screen);
        settings = screen;
        settle();
        return screen;
    }

    // The next start of the application: its settings kept.
    void restart()
    {
        stack.reset();
        SettingViewAlertManager::dropManager();
        relaunch();
    }

    static SettingsCell *cellAt(SectionedList *list, const IndexPath &path)
    {
        return static_cast<SettingsCell *>(list->rowWidget(path));
    }

    // A row's cell after the row is scrolled to the list's middle.
    static SettingsCell *scrolledCell(SectionedList *list, const IndexPath &path)
    {
        list->scrollToRow(path, SectionedList::ScrollPosition::Middle, false);
        return cellAt(list, path);
    }

    static QString textOf(SectionedList *list, const IndexPath &path)
    {
        const SettingsCell *cell = cellAt(list, path);
        return cell ? cell->textLabel()->text() : QStringLiteral("(not in view)");
    }
    static QString scrolledText(SectionedList *list, const IndexPath &path)
    {
        scrolledCell(list, path);
        return textOf(list, path);
    }

    static bool markerShown(SectionedList *list, const IndexPath &path)
    {
        const SettingsCell *cell = cellAt(list, path);
        const QWidget *marker = cell ? cell->viewWithTag(SettingsViewController::kNoticeMarkerTag) : nullptr;
        return marker && !marker->isHidden();
    }

    // The rows of section 0 whose marker shows.
    QList<int> markedRows()
    {
        QList<int> rows;
        for (int row = 0; row < SettingsViewController::kMainRows; ++row)
            if (markerShown(settings->tableView(), {0, row}))
                rows << row;
        return rows;
    }

    // A click on a row's text, scrolled into view first.
    void tapRow(SectionedList *list, const IndexPath &path)
    {
        if (!list->rowWidget(path) || !list->viewport()->rect().contains(list->rowWidget(path)->geometry())) {
            list->scrollToRow(path, SectionedList::ScrollPosition::Middle, false);
            time.advance(50);
        }
        const QRect r = list->rowRect(path);
        ASSERT_TRUE(r.isValid());
        mouse.tap(list->viewport(), QPoint(90, r.center().y() - list->contentOffset()));
        time.advance(50);
    }

    void tapSettingsRow(int section, int row) { tapRow(settings->tableView(), {section, row}); }

    // The screen on top of the stack after a tap's push has settled.
    QWidget *top()
    {
        settle();
        return stack->topScreen();
    }

    // The last banner's text, then a mark in its place, so that the next
    // banner is seen as new.
    QString takeBanner()
    {
        const QString text = RNNotificationView::sharedInstance()->message();
        RNNotificationView::showWithImage({}, {}, QStringLiteral("(none)"), 10, {}, [] {});
        return text;
    }

    std::shared_ptr<UserDefManager> store() { return UserDefManager::sharedManager(); }

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::shared_ptr<RecordingUrlOpening> urls = std::make_shared<RecordingUrlOpening>();
    QPointer<SettingsViewController> settings;
};
