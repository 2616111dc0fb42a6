#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Keeps the desktop from going idle while the application runs, as the
// setting USERDEF_NO_SLEEP asks: 0 never, 1 while the machine runs on mains
// power (UPower's OnBattery is false), 2 always. It holds one Inhibit of
// org.freedesktop.ScreenSaver on the session bus and gives it back when the
// rule no longer holds; a change of power is followed at once. Without a
// bus or a screen saver service it does nothing. Main thread only.
class SleepInhibitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNever = 0;
    static constexpr int kOnMains = 1;
    static constexpr int kAlways = 2;

    // The session bus carries the screen saver; the system bus UPower.
    SleepInhibitor(QDBusConnection sessionBus, QDBusConnection systemBus, QObject *parent = nullptr);
    ~SleepInhibitor() override;

    // Applies the rule for the stored setting.
    void applySetting();
    // Applies the rule for a value of the setting.
    void apply(qint64 noSleep);

    bool isInhibiting() const { return m_cookie.has_value(); }

private slots:
    void powerPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    // Whether UPower says the machine runs on mains power; false without UPower.
    bool onMainsPower() const;
    void inhibit();
    void release();

    QDBusConnection m_session;
    QDBusConnection m_system;
    qint64 m_rule = kNever;
    std::optional<uint> m_cookie;
};
