#pragma once

// The application delegate over the wrapper on the fake store, with its
// timers and animations on the fake clock, a silent sound player, and a
// store that can say it was read only in part.

#include "core/settings/memorykeyvaluestore.h"
#include "core/store/eventstore.h"
#include "shell/app/appstart.h"
#include "shell/app/lifecyclesteps.h"
#include "shell/app/mainwindow.h"
#include "shell/app/plovikappdelegate.h"
#include "shell/hosts/otherscreens.h"
#include "shell/overlays/appoverlays.h"
#include "shell/screens/apptabs.h"
#include "shell/screens/dayscreens.h"
#include "shell/screens/minicaloverlay.h"
#include "shell/timer/startupcheck.h"
#include "toolkit/sound/soundutil.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/recordingalertpresenter.h"
#include "tests/support/fakeusernotificationcenter.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>

// What the fake store tells of its last reading.
struct ReadState
{
    std::atomic_bool readInFull{true};
    std::atomic_bool listsCalendars{true};
};

// The fake store with its reading state settable.
class ReadStateStore final : public CountingFakeStore
{
public:
    ReadStateStore(std::shared_ptr<FakeCalendarDisk> disk, std::shared_ptr<std::atomic_int> queries,
                   std::shared_ptr<ReadState> state)
        : CountingFakeStore(std::move(disk), std::move(queries)), m_state(std::move(state))
    {
    }
    bool didReadEverySource() const override { return m_state->readInFull.load(); }
    QList<EventCalendar> calendarsForEntityType(EntityType entityType) const override
    {
        return m_state->listsCalendars ? CountingFakeStore::calendarsForEntityType(entityType) : QList<EventCalendar>{};
    }

private:
    std::shared_ptr<ReadState> m_state;
};

const QString kTick = QStringLiteral("20240320 home:tick-me");

class SilentPlayer final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

class DelegateTest : public WrapperTest
{
protected:
    DelegateTest()
    {
        standIns.storeFactory = [disk = disk, queries = queries, complete = storeState] {
            return EventStore::adopt(new ReadStateStore(disk, queries, complete));
        };
        standIns.above.push_back({[player = player] { SoundUtil::setPlayer(player); },
                                  [] { SoundUtil::setPlayer(nullptr); }});
        standIns.above.push_back({[alerts = alerts] { AlertPresenter::install(alerts); },
                                  [] { AlertPresenter::install(nullptr); }});
    }

    void SetUp() override
    {
        WrapperTest::SetUp();
        settings()->userDefault()->setValue(QStringLiteral("choiceCalendarName"), QStringList{"home", "work"});
        manager();
        time = std::make_unique<SteppedTime>(clock);
        time->start();
        scheduler = std::make_shared<CountingTickScheduler>();
        makeDelegate();
        NotificationCenter::defaultCenter().addObserver(this, "NOTIFICATION_ENTER_BACK_GROUND",
                                                        [this](const QVariantMap &) { posts.append("background"); });
        NotificationCenter::defaultCenter().addObserver(this, "NOTIFICATION_WILL_ENTER_FOREGROUND",
                                                        [this](const QVariantMap &) { posts.append("foreground"); });
    }

    void TearDown() override
    {
        settle();
        delegate.reset();
        scheduler.reset();
        time.reset();
        WrapperTest::TearDown();
    }

    // A new delegate on the fixture's scheduler, its loads recorded.
    void makeDelegate()
    {
        delegate = std::make_unique<PlovikAppDelegate>(scheduler);
        delegate->machinery().setLoadRecorder([this](int dayOffset) { loads.append(dayOffset); });
    }

    // The store's change notice of a fixture's event covers the tabs with the
    // wait view for a while; it goes by the supervision of the timer.
    void letWaitViewGo()
    {
        for (int step = 0; step < 60 && delegate->overlays().isShowWaitView(); ++step) {
            time->advanceSeconds(0.5);
            settle();
        }
    }

    // Today and tomorrow as tabs (and the settings tab).
    void addTabs()
    {
        for (const char *key : {"USERDEF_TABPREVIOUS_DISP", "USERDEF_YEST_DISP", "USERDEF_AFTER_DISP",
                                "USERDEF_TABNEXT_DISP", "USERDEF_TABPLUS_DISP", "USERDEF_TABPCALSEL_DISP"})
            settings()->setInteger(0, key);
        settings()->setInteger(1, "USERDEF_TOMORROW_DISP");
    }

    PlovikViewController *list(int index) const { return delegate->screens().listAt(index); }
    int loadsOf(int dayOffset) const { return int(loads.count(dayOffset)); }

    // Lets every load asked for so far run and be applied.
    void settle()
    {
        if (!delegate)
            return;
        for (int round = 0; round < 3; ++round) {
            time->advanceSeconds(0.15);
            ASSERT_TRUE(testenv::pumpUntil([this] { return !delegate->machinery().isEventLoading(); }));
        }
    }

    // The start, with the window's first activation through.
    void launch()
    {
        delegate->start().applicationDidFinishLaunching();
        // A hang guard only: on a busy machine the activation comes late, and
        // coming in the middle of a test's own steps it would change them.
        testenv::pumpUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
        testenv::pumpTurns();
    }

    void becomeActive()
    {
        delegate->lifecycle().focusGained();
        ASSERT_TRUE(delegate->lifecycle().isActive());
    }

    int observers(const QString &name) const { return NotificationCenter::defaultCenter().observerCount(name); }

    QVariant gud(const char *key) const { return GudManager::sharedManager()->objectForKey(QString::fromLatin1(key)); }

    std::shared_ptr<FakeUserNotificationCenter> &center = notifications;
    std::shared_ptr<SilentPlayer> player = std::make_shared<SilentPlayer>();
    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::unique_ptr<SteppedTime> time;
    std::shared_ptr<CountingTickScheduler> scheduler;
    std::unique_ptr<PlovikAppDelegate> delegate;
    QList<int> loads;
    std::shared_ptr<ReadState> storeState = std::make_shared<ReadState>();
    QStringList posts;
};
