#include "shell/commands/xcallbackreturn.h"

#include "core/foundation/outsidetext.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/commands/schemeurl.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcXCallback, "plovik.commands.callback")

bool XCallbackReturn::isAcceptableCallback(const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxUrlLength)
        return false;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return false;
    return !SchemeUrl::isRefusedScheme(url.scheme()) && !SchemeUrl::isOwnScheme(url.scheme());
}

void XCallbackReturn::store(const QString &successUrl, const QString &errorUrl)
{
    const auto settings = UserDefManager::sharedManager();
    const auto keep = [&settings](const QString &text, const QString &key) {
        settings->removeObjectForKey(key);
        if (text.isEmpty())
            return;
        if (!isAcceptableCallback(text)) {
            qCWarning(lcXCallback).noquote() << "return URL refused:" << OutsideText::forLog(text);
            return;
        }
        settings->setString(text, key);
    };
    keep(successUrl, SettingsKeys::CALLBACK_URL_STRING);
    keep(errorUrl, SettingsKeys::CALLBACK_ERROR_URL_STRING);
}

void XCallbackReturn::cancelCallBack()
{
    const auto settings = UserDefManager::sharedManager();
    settings->removeObjectForKey(SettingsKeys::CALLBACK_URL_STRING);
    settings->removeObjectForKey(SettingsKeys::CALLBACK_ERROR_URL_STRING);
    settings->removeObjectForKey(SettingsKeys::USERDEF_SCHEME_XCALLBACK);
}

void XCallbackReturn::goCallBack()
{
    const QString success = UserDefManager::sharedManager()->stringForKey(SettingsKeys::CALLBACK_URL_STRING);
    cancelCallBack();
    open(success);
}

void XCallbackReturn::goErrorCallBack()
{
    const auto settings = UserDefManager::sharedManager();
    const QString error = settings->stringForKey(SettingsKeys::CALLBACK_ERROR_URL_STRING);
    const bool xCallback = settings->boolForKey(SettingsKeys::USERDEF_SCHEME_XCALLBACK);
    const QString success = settings->stringForKey(SettingsKeys::CALLBACK_URL_STRING);
    cancelCallBack();
    if (!error.isEmpty())
        open(error);
    else if (!xCallback)
        open(success);
}

void XCallbackReturn::open(const QString &text)
{
    if (text.isEmpty())
        return;
    // Checked again: the settings file may have been changed meanwhile.
    if (!isAcceptableCallback(text)) {
        qCWarning(lcXCallback).noquote() << "return URL refused:" << OutsideText::forLog(text);
        return;
    }
    // A failed open is not reported to the caller.
    if (m_opener)
        m_opener(QUrl(text, QUrl::TolerantMode));
}
