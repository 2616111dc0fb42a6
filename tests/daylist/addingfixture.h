#pragma once

// Day lists with their quick bar and gestures on the day-list fixture (the
// wrapper on the fake store, Wednesday 20 March 2024, 10:00, a recording
// application delegate), a recording host for the day moves and
// transitions, and every timer and animation on the stepped fake clock.

#include "daylist/gestures/listgestures.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/listgesturesetup.h"
#include "daylist/list/listnavigationhandler.h"
#include "daylist/quickbar/quickbar.h"
#include "daylist/quickbar/quickbarmenus.h"
#include "daylist/quickbar/quickmenuwidgets.h"
#include "tests/daylist/daylistfixture.h"
#include "tests/support/steppedtime.h"
#include "toolkit/controls/skinbutton.h"

#include <functional>
#include <optional>

class RecordingGestureHost : public ListGestureHost
{
public:
    void moveNextDayView() override { calls << QStringLiteral("next"); }
    void movePrevDayView() override { calls << QStringLiteral("prev"); }
    void upScreenDuration(double seconds) override { calls << QStringLiteral("upScreen:%1").arg(seconds); }
    void closeListViewOnlyBlack() override { calls << QStringLiteral("closeBlack"); }

    QStringList calls;
};

// What reached a list's add action, and when (the stepped time line).
struct AddLog
{
    struct Add
    {
        QuickAddTime time;
        qint64 at;
    };
    QList<Add> adds;
    QStringList nextCalendars;
};

class RecordingAdds : public ListGestureHandler
{
public:
    RecordingAdds(AddLog &log, std::function<qint64()> now) : m_log(log), m_now(std::move(now)) {}
    void doBtnAdd(const QuickAddTime &time) override { m_log.adds.append({time, m_now()}); }
    void setNextAddDefCalID(const QString &calendarIdentifier) override { m_log.nextCalendars << calendarIdentifier; }

private:
    AddLog &m_log;
    std::function<qint64()> m_now;
};

// The list's real gestures with the add action recorded.
class GesturesWithRecordedAdds : public ListGestures
{
public:
    GesturesWithRecordedAdds(PlovikViewController &list, ListGestureHost &host, AddLog &log,
                             std::function<qint64()> now)
        : ListGestures(ListGestureSetup::partsOf(list, host), host), m_adds(log, std::move(now))
    {
    }
    void doBtnAdd(const QuickAddTime &time) override { m_adds.doBtnAdd(time); }
    void setNextAddDefCalID(const QString &calendarIdentifier) override { m_adds.setNextAddDefCalID(calendarIdentifier); }

private:
    RecordingAdds m_adds;
};

// Where a list's top bar and blank area asked to go.
class RecordingNavigation : public ListNavigationHandler
{
public:
    explicit RecordingNavigation(QList<bool> &opened) : m_opened(opened) {}
    void tapOpenList(bool fromTopBar) override { m_opened << fromTopBar; }
    void minicalLongPressed(GesturePhase) override {}

private:
    QList<bool> &m_opened;
};

class AddingTest : public DayListTest
{
protected:
    void SetUp() override
    {
        DayListTest::SetUp();
        time.start();
    }

    void TearDown() override
    {
        windows.clear();
        time.driver.reset();
        DayListTest::TearDown();
    }

    // A list of the day in its own window with a recording navigation,
    // shown and settled. install gives it its quick bar and gestures; by
    // default the quick bar and an add action that records.
    PlovikViewController *showQuickList(int dayOffset = 0, std::function<void(PlovikViewController &)> install = {})
    {
        auto window = std::make_unique<QWidget>();
        window->resize(kPhone);
        auto *list = new PlovikViewController(host.context(), dayOffset, window.get());
        list->setGeometry(window->rect());
        list->setNavigationHandler(std::make_unique<RecordingNavigation>(minicalOpenings));
        if (install) {
            install(*list);
        } else {
            list->setQuickBarHandler(ListGestureSetup::makeQuickBar(*list, gestureHost));
            list->setGestureHandler(std::make_unique<RecordingAdds>(addLog, [this] { return now(); }));
        }
        host.tabs.append(list);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        windows.push_back(std::move(window));
        // On screen, initDisp2 and the list's fade-in.
        time.advance(600);
        return list;
    }

    // The quick bar and the list's real gestures, their add action recorded.
    PlovikViewController *showRecordedGestureList(int dayOffset = 0)
    {
        return showQuickList(dayOffset, [this](PlovikViewController &list) {
            list.setQuickBarHandler(ListGestureSetup::makeQuickBar(list, gestureHost));
            list.setGestureHandler(
                std::make_unique<GesturesWithRecordedAdds>(list, gestureHost, addLog, [this] { return now(); }));
        });
    }

    // A load of the list's day with the real loader, applied.
    void loadDay(PlovikViewController *list)
    {
        list->refresh1();
        time.advance(PlovikViewController::kLoadDelayMs + 20);
        host.runLoads();
        time.advance(20);
    }

    qint64 now() const { return time.driver ? time.driver->timeLine() : 0; }

    static QuickBar *quickBar(PlovikViewController *list) { return dynamic_cast<QuickBar *>(list->quickBarHandler()); }

    void tapSide(PlovikViewController *list, int slot)
    {
        SkinButton *button = quickBar(list)->sideButton(slot);
        ASSERT_NE(button, nullptr);
        mouse.tap(button, button->rect().center());
        time.advance(0);
    }

    // The band menu's button at a position (from 1).
    static QuickMenuButton *menuButton(PlovikViewController *list, int index)
    {
        const QList<QuickMenuButton *> buttons = quickBar(list)->menus().sideMeni1Tbns();
        return index >= 1 && index <= buttons.size() ? buttons.at(index - 1) : nullptr;
    }

    static QStringList titles(const QList<QuickMenuButton *> &buttons)
    {
        QStringList out;
        for (const QuickMenuButton *button : buttons)
            out << (button ? button->text() : QStringLiteral("?"));
        return out;
    }

    void tapWidget(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        mouse.tap(widget, widget->rect().center());
        time.advance(0);
    }

    // A press held still on a widget for ms, then released.
    void holdWidget(QWidget *widget, int ms)
    {
        ASSERT_NE(widget, nullptr);
        mouse.press(widget, widget->rect().center());
        mouse.moveBy({1, 0}, ms);
        time.advance(0);
        mouse.release();
        time.advance(0);
    }

    SteppedTime time{clock};
    RecordingGestureHost gestureHost;
    AddLog addLog;
    QList<bool> minicalOpenings;
};
