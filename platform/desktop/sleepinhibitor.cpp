#include "platform/desktop/sleepinhibitor.h"

#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSleepInhibitor, "plovik.app", QtInfoMsg)

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kUPowerService = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kCallTimeoutMs = 2000;

} // namespace

SleepInhibitor::SleepInhibitor(QDBusConnection sessionBus, QDBusConnection systemBus, QObject *parent)
    : QObject(parent), m_session(std::move(sessionBus)), m_system(std::move(systemBus))
{
    if (m_system.isConnected()) {
        m_system.connect(kUPowerService, kUPowerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                         SLOT(powerPropertiesChanged(QString, QVariantMap, QStringList)));
    }
}

SleepInhibitor::~SleepInhibitor()
{
    release();
}

void SleepInhibitor::applySetting()
{
    apply(UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_NO_SLEEP));
}

void SleepInhibitor::apply(qint64 noSleep)
{
    m_rule = noSleep;
    const bool wanted = noSleep == kAlways || (noSleep == kOnMains && onMainsPower());
    if (wanted)
        inhibit();
    else
        release();
}

void SleepInhibitor::powerPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface == kUPowerService && changed.contains(QStringLiteral("OnBattery")))
        apply(m_rule);
}

bool SleepInhibitor::onMainsPower() const
{
    if (!m_system.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kUPowerService, kUPowerPath, kProperties, QStringLiteral("Get"));
    get << kUPowerService << QStringLiteral("OnBattery");
    const QDBusReply<QDBusVariant> reply = m_system.call(get, QDBus::Block, kCallTimeoutMs);
    return reply.isValid() && !reply.value().variant().toBool();
}

void SleepInhibitor::inhibit()
{
    if (m_cookie || !m_session.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("Plovik") << QStringLiteral("Plovik is open");
    const QDBusReply<uint> reply = m_session.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) {
        qCInfo(lcSleepInhibitor).noquote() << "no screen saver to keep awake:" << reply.error().message();
        return;
    }
    m_cookie = reply.value();
}

void SleepInhibitor::release()
{
    if (!m_cookie)
        return;
    const uint cookie = *m_cookie;
    m_cookie.reset();
    if (!m_session.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("UnInhibit"));
    call << cookie;
    m_session.call(call, QDBus::Block, kCallTimeoutMs);
}
