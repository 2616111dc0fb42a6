#pragma once

// The postpone menu over day lists, driven with the mouse on the stepping
// clock: the real menu in place of the recording delegate's, opened by a
// left drag on a row, its buttons clicked where they are on screen. The
// postpone settings start at their first-run values; the clock stands at
// Wednesday 20 March 2024, 10:00.

#include "core/settings/settingskeys.h"
#include "daylist/rows/postponeopener.h"
#include "editing/postpone/eventmovemenuviewcontroller.h"
#include "editing/postpone/postponedatepage.h"
#include "editing/postpone/postponefirstpage.h"
#include "editing/postpone/postponemenuframe.h"
#include "editing/postpone/postponeweekdaypage.h"
#include "tests/daylist/rows/rowactionsfixture.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/datepicker.h"
#include "toolkit/controls/skinbutton.h"

#include <memory>

class PostponeMenuTest : public RowActionsTest
{
protected:
    static constexpr IndexPath kFirstTimed{1, 0};
    static constexpr IndexPath kFirstAllDay{0, 0};
    // From a click until the menu has gone: the store work, the close's
    // delay, the backdrop's fade and the drop.
    static constexpr int kMoveAndCloseMs = 1300;

    void SetUp() override
    {
        RowActionsTest::SetUp();
        const std::pair<QString, qint64> firstRun[] = {
            {SettingsKeys::USERDEF_ZURASI_HIDUKE1, 0},  {SettingsKeys::USERDEF_ZURASI_HIDUKE2, 1},
            {SettingsKeys::USERDEF_ZURASI_HIDUKE3, 7},  {SettingsKeys::USERDEF_ZURASI_TIMEZONE1, 18},
            {SettingsKeys::USERDEF_ZURASI_TIMEZONE2, 26}, {SettingsKeys::USERDEF_ZURASI_TIMEZONE3, 40},
            {SettingsKeys::USERDEF_ZURASI_TIME1, 2},    {SettingsKeys::USERDEF_ZURASI_TIME2, 6},
            {SettingsKeys::USERDEF_ZURASI_TIME3, 10},   {SettingsKeys::USERDEF_ZURASI_ROWS, 3},
        };
        for (const auto &[key, value] : firstRun)
            settings()->setInteger(value, key);
        // Ticked events stay in the list, so that their marks can be seen moving.
        setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
        reCreateEventMoveView();
    }

    void TearDown() override
    {
        host.installedMenu = nullptr;
        menu.reset();
        RowActionsTest::TearDown();
    }

    void setSetting(const QString &key, qint64 value) { settings()->setInteger(value, key); }

    // A new menu, as the application makes one after a change of settings.
    void reCreateEventMoveView()
    {
        host.installedMenu = nullptr;
        menu = std::make_unique<EventMoveMenuViewController>(EventMoveMenuViewController::Parts{host, host, host, host});
        host.installedMenu = menu.get();
    }

    bool isOpen() const { return menu->view()->parentWidget() != nullptr; }

    // A left drag on the row, then the opening until touches come back.
    void openOn(PlovikViewController *list, const IndexPath &path = kFirstTimed)
    {
        swipeAndAct(list, path, -0.5);
        ASSERT_TRUE(stepUntil([this] { return isOpen(); }));
        step(PostponeOpener::kRiseMs + PostponeOpener::kSettleMs + PostponeOpener::kTouchesBackMs);
        ASSERT_FALSE(PostponeOpener::isOpening());
        ASSERT_FALSE(InputBlocker::instance().isBlocking());
    }

    PostponeFirstPage &page() const { return *menu->firstPage(); }
    SkinButton *button(PostponeRow row, int tag) const { return page().button(row, tag); }

    // A click where the widget is on screen; the widget under the point must be it.
    void click(QWidget *widget)
    {
        const QPoint centre = widget->rect().center();
        QWidget *window = widget->window();
        ASSERT_EQ(window->childAt(widget->mapTo(window, centre)), widget) << "covered or out of reach";
        mouse.tap(widget, centre);
    }

    // A flick on the menu's panel: dx, dy from its middle in five quick moves.
    void flick(int dx, int dy)
    {
        QWidget *panel = menu->flgSecViewActive() ? static_cast<QWidget *>(menu->secView()) : &page();
        const QPoint from = menu->flgSecViewActive() ? QPoint(menu->view()->width() / 2, 40)
                                                     : QPoint(page().width() / 2, 8);
        mouse.drag(panel, from, from + QPoint(dx, dy), 5, 16);
    }

    // Frame-sized steps: each step paints once, and the close takes a second.
    bool stepUntilClosed(int limitMs = 3000)
    {
        for (int waited = 0; waited <= limitMs; waited += 20) {
            if (!isOpen())
                return true;
            step(20);
        }
        return !isOpen();
    }

    // Where the flags of the day lists went, each day once, sorted.
    QList<int> flaggedDays() const
    {
        QList<int> days;
        for (const int day : shell->reloadFlags()) {
            if (!days.contains(day))
                days.append(day);
        }
        std::sort(days.begin(), days.end());
        return days;
    }

    // Every event of the store by title that starts on the day.
    QList<CalendarEvent> storedOn(const QString &title, const QDate &day)
    {
        const auto store = manager()->eventStore();
        QList<CalendarEvent> out;
        for (const CalendarEvent &event : store->eventsMatchingPredicate(
                 store->predicateForEventsWithStartDate(day.startOfDay(), day.addDays(1).startOfDay(), std::nullopt))) {
            if (event.title() == title && event.startDate().date() == day)
                out.append(event);
        }
        return out;
    }

    // Star and tick on the event, saved.
    void starAndTick(const CalendarEvent &event)
    {
        manager()->setStarWithEvent(event);
        manager()->setCheckWithEvent(event, event.startDate());
        ASSERT_EQ(manager()->autoSaveCheck(), EventManager::Outcome::Done);
    }

    // No event and nothing recorded: the start of another case.
    void clearDay()
    {
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        shell->clear();
    }

    // The list of the day with what the store holds now: made once, then
    // reloaded for each case that asks for the same day.
    PlovikViewController *dayList(int dayOffset)
    {
        if (m_list && m_list->flgDayOffset() == dayOffset) {
            reload(m_list);
        } else {
            windows.clear();
            host.tabs.clear();
            m_list = openDay(dayOffset);
        }
        return m_list;
    }

    // The clock at that moment exactly, for moves that count from now.
    // Before the first list is open the stepped time is not made yet.
    void setNow(const QDateTime &now)
    {
        if (time)
            time->setClock(now);
        else
            clock->set(now);
    }

    static QDateTime on(int day, int h, int mi = 0) { return at(2024, 3, day, h, mi); }

    // The wrapper's own store.
    FakeEventStore *currentStore() { return dynamic_cast<FakeEventStore *>(manager()->eventStore().get()); }

    std::unique_ptr<EventMoveMenuViewController> menu;

private:
    QPointer<PlovikViewController> m_list;
};
