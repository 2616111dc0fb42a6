// Keeping the desktop awake, against a fake screen saver and a fake UPower
// on a private session bus: always, never, and while on mains power as the
// power changes; nothing without a screen saver.

#include "platform/desktop/sleepinhibitor.h"

#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/privatesessionbus.h"
#include "tests/support/testenvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using PrivateBusEnvironment = privatebus::TestEnvironment;

[[maybe_unused]] ::testing::Environment *const privateBus =
    ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

// The screen saver's two calls, with the cookies it has handed out.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QSet<uint> held;
    QStringList calls;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit:%1:%2").arg(application, reason);
        held.insert(++m_next);
        return m_next;
    }
    void UnInhibit(uint cookie)
    {
        calls << QStringLiteral("UnInhibit");
        held.remove(cookie);
    }

private:
    uint m_next = 40;
};

class FakeUPower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    bool onBattery() const { return m_onBattery; }

    // As UPower tells a change of power.
    void setOnBattery(bool onBattery)
    {
        m_onBattery = onBattery;
        QDBusMessage changed = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        changed << QStringLiteral("org.freedesktop.UPower")
                << QVariantMap{{QStringLiteral("OnBattery"), onBattery}} << QStringList();
        QDBusConnection::sessionBus().send(changed);
    }

private:
    bool m_onBattery = false;
};

class SleepInhibitorTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        if (!PrivateBusEnvironment::started)
            GTEST_SKIP() << PrivateBusEnvironment::reason.toStdString();
        EnvironmentTest::SetUp();
    }

    void TearDown() override
    {
        if (!PrivateBusEnvironment::started)
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/UPower"));
        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.unregisterService(QStringLiteral("org.freedesktop.UPower"));
        EnvironmentTest::TearDown();
    }

    void publish(bool withUPower = true)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        if (withUPower) {
            ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/UPower"), &power,
                                           QDBusConnection::ExportAllProperties));
            ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.UPower")));
        }
    }

    FakeScreenSaver saver;
    FakeUPower power;
};

TEST_F(SleepInhibitorTest, AlwaysHoldsOneInhibitAndNeverGivesItBack)
{
    ASSERT_NO_FATAL_FAILURE(publish());
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    inhibitor.apply(SleepInhibitor::kAlways);
    inhibitor.apply(SleepInhibitor::kAlways);
    EXPECT_TRUE(inhibitor.isInhibiting());
    EXPECT_EQ(saver.held.size(), 1);
    EXPECT_EQ(saver.calls.first(), QStringLiteral("Inhibit:Plovik:Plovik is open"));
    inhibitor.apply(SleepInhibitor::kNever);
    EXPECT_FALSE(inhibitor.isInhibiting());
    EXPECT_TRUE(saver.held.isEmpty());
}

TEST_F(SleepInhibitorTest, TheStoredSettingIsTheRule)
{
    ASSERT_NO_FATAL_FAILURE(publish());
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    const auto settings = UserDefManager::sharedManager();
    const struct
    {
        qint64 stored;
        bool onBattery;
        bool held;
    } cases[] = {{2, false, true}, {0, false, false}, {1, false, true}, {1, true, false}, {2, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        power.setOnBattery(c.onBattery);
        settings->setInteger(c.stored, SettingsKeys::USERDEF_NO_SLEEP);
        inhibitor.applySetting();
        EXPECT_EQ(inhibitor.isInhibiting(), c.held);
        EXPECT_EQ(saver.held.size(), c.held ? 1 : 0);
    }
}

TEST_F(SleepInhibitorTest, OnMainsPowerFollowsThePower)
{
    ASSERT_NO_FATAL_FAILURE(publish());
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    inhibitor.apply(SleepInhibitor::kOnMains);
    EXPECT_TRUE(inhibitor.isInhibiting());
    // Followed once the bus's signal of the change has come.
    power.setOnBattery(true);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !inhibitor.isInhibiting(); }));
    EXPECT_TRUE(saver.held.isEmpty());
    power.setOnBattery(false);
    ASSERT_TRUE(testenv::pumpUntil([&] { return inhibitor.isInhibiting(); }));
    EXPECT_EQ(saver.held.size(), 1);
}

TEST_F(SleepInhibitorTest, WithoutUPowerOnMainsPowerIsNotKnownAndNothingIsHeld)
{
    ASSERT_NO_FATAL_FAILURE(publish(false));
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    inhibitor.apply(SleepInhibitor::kOnMains);
    EXPECT_FALSE(inhibitor.isInhibiting());
    inhibitor.apply(SleepInhibitor::kAlways);
    EXPECT_TRUE(inhibitor.isInhibiting());
}

TEST_F(SleepInhibitorTest, WithoutAScreenSaverOrABusNothingHappens)
{
    SleepInhibitor onBus(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    onBus.apply(SleepInhibitor::kAlways);
    EXPECT_FALSE(onBus.isInhibiting());
    SleepInhibitor noBus(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")));
    noBus.apply(SleepInhibitor::kAlways);
    EXPECT_FALSE(noBus.isInhibiting());
    noBus.apply(SleepInhibitor::kNever);
}

} // namespace

#include "test_sleepinhibitor.moc"
