#include "shell/commands/schemecommands.h"

#include "core/foundation/outsidetext.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/commands/schemeparameters.h"
#include "shell/commands/schemeurl.h"
#include "shell/commands/xcallbackreturn.h"
#include "shell/timer/tickscheduler.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSchemeCommands, "plovik.commands.url")

namespace {

const QString kSettingCommand = QStringLiteral("SETTING");
const QString kSnippetsUpdated = QStringLiteral("Successfully updated TextExpander Snippets");

} // namespace

SchemeCommands::SchemeCommands(SchemeCommandHost &host, std::shared_ptr<TickScheduler> scheduler)
    : m_host(host), m_scheduler(std::move(scheduler))
{
}

SchemeCommands::~SchemeCommands() = default;

bool SchemeCommands::takeSnippetReturn(const QUrl &url)
{
    if (!m_snippets)
        return false;
    const SnippetClient::Result result = m_snippets->handleGetSnippetsURL(url);
    if (!result.taken)
        return false;
    if (result.cancelled)
        m_snippets->setExpansionEnabled(false);
    else if (result.error.isEmpty())
        PostNames::postToast(kSnippetsUpdated);
    // An error is accepted silently.
    return true;
}

bool SchemeCommands::openURL(const QString &text)
{
    if (SchemeUrl::schemeOf(text) == SchemeUrl::snippetReturnScheme()
        && takeSnippetReturn(QUrl(text, QUrl::TolerantMode)))
        return true;

    const auto settings = UserDefManager::sharedManager();
    // Nothing of an earlier URL runs with this one's command.
    settings->removeObjectForKey(SettingsKeys::USERDEF_SCHEME_URL_COMMAND);
    settings->removeObjectForKey(SettingsKeys::USERDEF_SCHEME_URL_PARAS);
    const std::optional<SchemeRequest> request = SchemeUrl::parse(text);
    if (!request) {
        qCWarning(lcSchemeCommands).noquote() << "not a command URL:" << OutsideText::forLog(text);
        return false;
    }
    settings->setString(request->command, SettingsKeys::USERDEF_SCHEME_URL_COMMAND);
    if (request->xCallback)
        settings->setBool(true, SettingsKeys::USERDEF_SCHEME_XCALLBACK);
    if (!request->parameters.isEmpty())
        settings->setMutableArray(request->parameters, SettingsKeys::USERDEF_SCHEME_URL_PARAS);

    m_lunch = m_scheduler->singleShot(kLunchDelayMs, [this] { schemeLunch(); });
    return true;
}

std::optional<qint64> SchemeCommands::settingNumber(const QString &piece)
{
    const QStringList parts = piece.split(QLatin1Char('='));
    if (parts.size() != 2)
        return std::nullopt;
    // As a leading number is read: blanks, a sign, then digits.
    const QString value = parts.at(1).trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < value.size() && (value.at(i) == QLatin1Char('+') || value.at(i) == QLatin1Char('-')))
        negative = value.at(i++) == QLatin1Char('-');
    qint64 number = 0;
    for (; i < value.size() && value.at(i).isDigit() && value.at(i).unicode() < 128; ++i) {
        // Far beyond any menu: stop before it could overflow.
        if (number > kMaxSettingMenu * 1000LL)
            break;
        number = number * 10 + value.at(i).digitValue();
    }
    return negative ? -number : number;
}

void SchemeCommands::schemeLunch()
{
    m_lunch.reset();
    const auto settings = UserDefManager::sharedManager();
    const QStringList pieces = settings->mutablearrayForKey(SettingsKeys::USERDEF_SCHEME_URL_PARAS).value_or(QStringList());
    const QString command = settings->stringForKey(SettingsKeys::USERDEF_SCHEME_URL_COMMAND).toUpper();
    const bool xCallback = settings->boolForKey(SettingsKeys::USERDEF_SCHEME_XCALLBACK);
    settings->removeObjectForKey(SettingsKeys::USERDEF_SCHEME_URL_PARAS);
    settings->removeObjectForKey(SettingsKeys::USERDEF_SCHEME_URL_COMMAND);

    // A command that starts no return trip keeps no flag without one: it
    // would change how the next plain URL is read and answered.
    const auto forgetFlagWithoutTrip = [&settings] {
        if (!settings->objectForKey(SettingsKeys::CALLBACK_URL_STRING).isValid()
            && !settings->objectForKey(SettingsKeys::CALLBACK_ERROR_URL_STRING).isValid())
            settings->removeObjectForKey(SettingsKeys::USERDEF_SCHEME_XCALLBACK);
    };

    if (command == kSettingCommand) {
        forgetFlagWithoutTrip();
        const std::optional<qint64> number = pieces.isEmpty() ? std::nullopt : settingNumber(pieces.first());
        if (!number || *number < 0 || *number > kMaxSettingMenu) {
            qCWarning(lcSchemeCommands).noquote() << "no such setting:" << OutsideText::forLog(pieces.value(0), 80);
            return;
        }
        m_host.swithSettingTabWithMenuNo(int(*number));
        return;
    }

    if (pieces.isEmpty()) {
        forgetFlagWithoutTrip();
        return;
    }
    const SchemeAddParameters add = SchemeAddParameters::scan(pieces, SchemeUrl::separator(xCallback));
    XCallbackReturn::store(add.successUrl, add.errorUrl);
    if (!m_host.addEventFromScheme(add.title, add.notes)) {
        qCWarning(lcSchemeCommands) << "no list to add the event to";
        XCallbackReturn::cancelCallBack();
    }
}
