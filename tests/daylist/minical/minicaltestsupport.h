/*
 * A gtest fixture for the mini calendar that its test files share. SetUp puts a
 * MiniCalViewController, hidden, into a 375×667 window, with a host that records the grid's
 * callbacks as strings and a sound player that records what is played, and it sets weeks from
 * Sunday, a stored week count of 3 and skin 57. Tests change settings first, then call open() to
 * show the grid, and use tapDay() or day() to reach a cell by its day offset. Only time.advance
 * calls move time.
 */
#pragma once

// A mini calendar in a phone-sized window over fresh settings, a recording
// host and sound player, time that moves only when the test says so, and
// taps made of real mouse events.

#include "daylist/minical/minicaldaybutton.h"
#include "daylist/minical/minicalhost.h"
#include "daylist/minical/minicalviewcontroller.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "tests/support/mousedriver.h"
#include "tests/support/recordingsoundplayer.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/steppedtime.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Each callback the grid makes is appended to calls as "open:N", "close" or "recount", in the
// order made. modal and current are the answers the grid gets when it asks which day the lists in
// front show.
class RecordingMiniCalHost : public MiniCalHost
{
public:
    void openListViewTargetdateOffset(int dayOffset) override { calls.append(QStringLiteral("open:%1").arg(dayOffset)); }
    void closeMinical() override { calls.append(QStringLiteral("close")); }
    void refreshMiniCalDot() override { calls.append(QStringLiteral("recount")); }
    std::optional<int> modalListDayOffset() const override { return modal; }
    std::optional<int> currentListDayOffset() const override { return current; }

    QStringList calls;
    std::optional<int> modal;
    // Defaults to offset 0, today's list in the selected tab.
    std::optional<int> current = 0;
};

class MiniCalTest : public EnvironmentTest
{
protected:
    // Wednesday 25 March 2026, 10:00: with weeks from Sunday the grid starts
    // on Sunday the 22nd (offset -3), and April 1st is offset 7.
    static QDateTime wednesday() { return QDateTime(QDate(2026, 3, 25), QTime(10, 0)); }

    explicit MiniCalTest(const QDateTime &now = wednesday()) : time(clock, now) {}

    // Every setting is stored before the grid is created. The grid stays hidden until open(), so
    // tests can change the settings and the marks first.
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        setWeekStart(0);
        setStoredWeeks(3); // four weeks
        StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"), 57);
        player = std::make_shared<RecordingSoundPlayer>();
        SoundUtil::setPlayer(player);
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        grid = new MiniCalViewController(window.get());
        grid->setDelegate(&host);
        grid->setGeometry(0, 0, 375, 667);
        grid->hide();
    }

    // Resetting the window deletes the grid as its Qt child, and this happens before the sound
    // player is cleared.
    void TearDown() override
    {
        window.reset();
        SoundUtil::setPlayer(nullptr);
        EnvironmentTest::TearDown();
    }

    static void setWeekStart(qint64 value)
    {
        UserDefManager::sharedManager()->setInteger(value, QStringLiteral("USERDEF_SETTINGS_WEEKSTART"));
    }
    static void setStoredWeeks(qint64 value)
    {
        UserDefManager::sharedManager()->setInteger(value, QStringLiteral("USERDEF_SETTINGS_NUMBEROFWEEKS"));
    }

    // Puts the grid on screen, as the host adds its view.
    void open()
    {
        grid->show();
        if (!window->isVisible()) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        // A zero step runs whatever showing the grid has made due, with no time passing.
        time.advance(0);
    }

    void tapDay(int dayOffset)
    {
        // The grid tags each cell kTagBase plus its day offset; the tests here expect tag 100 for
        // today and 97 for offset -3.
        MiniCalDayButton *button = grid->buttonWithTag(dayOffset + MiniCalViewController::kTagBase);
        ASSERT_NE(button, nullptr) << "no day " << dayOffset;
        mouse.tap(button, button->rect().center());
        time.advance(0);
    }

    // Unlike tapDay, gives null for an offset the grid has no cell for, and does not fail.
    MiniCalDayButton *day(int dayOffset) const
    {
        return grid->buttonWithTag(dayOffset + MiniCalViewController::kTagBase);
    }

    SteppedTime time;
    MouseDriver mouse;
    RecordingMiniCalHost host;
    std::shared_ptr<RecordingSoundPlayer> player;
    std::unique_ptr<QWidget> window;
    MiniCalViewController *grid = nullptr;
};
