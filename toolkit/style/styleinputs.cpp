#include "toolkit/style/styleinputs.h"

#include "core/settings/userdefmanager.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>


namespace {

struct Overrides
{
    std::optional<bool> pad;
    std::optional<bool> dark;
    std::optional<qreal> width;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

} // namespace

qint64 StyleInputs::integerSetting(const QString &key)
{
    return UserDefManager::sharedManager()->integerForKey(key);
}

void StyleInputs::setIntegerSetting(const QString &key, qint64 value)
{
    UserDefManager::sharedManager()->setInteger(value, key);
}

bool StyleInputs::isPad()
{
    if (overrides().pad)
        return *overrides().pad;
    if (qEnvironmentVariable("PLOVIK_IDIOM").compare(QLatin1String("pad"), Qt::CaseInsensitive) == 0)
        return true;
    return integerSetting(QStringLiteral("PLOVIK_IDIOM")) == 1;
}

bool StyleInputs::isDarkMode()
{
    if (overrides().dark)
        return *overrides().dark;
    const QString appearance = qEnvironmentVariable("PLOVIK_APPEARANCE");
    if (!appearance.isEmpty())
        return appearance.compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

qreal StyleInputs::mainScreenWidth()
{
    if (overrides().width)
        return *overrides().width;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->geometry().width();
    }
    return 375;
}

void StyleInputs::setPadOverride(std::optional<bool> pad)
{
    overrides().pad = pad;
}

void StyleInputs::setDarkModeOverride(std::optional<bool> dark)
{
    overrides().dark = dark;
}

void StyleInputs::setScreenWidthOverride(std::optional<qreal> width)
{
    overrides().width = width;
}
