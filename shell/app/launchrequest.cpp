#include "shell/app/launchrequest.h"

#include "core/foundation/outsidetext.h"
#include "shell/commands/schemeurl.h"
#include "shell/commands/shortcutitems.h"
#include "toolkit/util/useractivity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <utility>

namespace {

const QString kShortcutOption = QStringLiteral("--shortcut");
const QString kActivityOption = QStringLiteral("--activity");
const QString kArgumentsKey = QStringLiteral("arguments");

bool isAcceptedUrl(const QString &text, QString *why)
{
    if (text.size() > LaunchRequest::kMaxUrlLength) {
        *why = QStringLiteral("longer than %1 characters").arg(LaunchRequest::kMaxUrlLength);
        return false;
    }
    // As the command will read it: an encoded "?" may end the command word,
    // and a blank may stand unencoded.
    if (!SchemeUrl::parse(text)) {
        *why = QStringLiteral("not a URL of the application's schemes");
        return false;
    }
    return true;
}

} // namespace

const QStringList &LaunchRequest::activityTypes()
{
    static const QStringList types = {PlovikActivities::typeAddSchedule(), PlovikActivities::typeShowToday(),
                                      PlovikActivities::typeSpeechToday()};
    return types;
}

LaunchRequest::Parsed LaunchRequest::fromArguments(const QStringList &arguments)
{
    Parsed parsed;
    auto take = [&parsed](Kind kind, const QString &value) {
        if (parsed.request.kind == Kind::None)
            parsed.request = {kind, value};
        else
            parsed.warnings.append(
                QStringLiteral("%1: only one request per start").arg(OutsideText::forLog(value, 80)));
    };
    if (arguments.size() > kMaxArguments) {
        parsed.warnings.append(QStringLiteral("more than %1 arguments").arg(kMaxArguments));
        return parsed;
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const QString shown = OutsideText::forLog(argument, 80);
        QString option;
        QString value;
        for (const QString &name : {kShortcutOption, kActivityOption}) {
            if (argument == name) {
                option = name;
                value = arguments.value(++i);
            } else if (argument.startsWith(name + QLatin1Char('='))) {
                option = name;
                value = argument.mid(name.size() + 1);
            }
        }
        if (option == kShortcutOption) {
            if (ShortcutItems::itemNamed(value))
                take(Kind::ShortcutItem, value);
            else
                parsed.warnings.append(QStringLiteral("%1: no such shortcut item").arg(OutsideText::forLog(value, 80)));
        } else if (option == kActivityOption) {
            if (activityTypes().contains(value))
                take(Kind::UserActivity, value);
            else
                parsed.warnings.append(QStringLiteral("%1: no such activity").arg(OutsideText::forLog(value, 80)));
        } else if (argument.startsWith(QLatin1Char('-'))) {
            parsed.warnings.append(QStringLiteral("%1: unknown option").arg(shown));
        } else {
            QString why;
            if (isAcceptedUrl(argument, &why))
                take(Kind::Url, argument);
            else
                parsed.warnings.append(QStringLiteral("%1: %2").arg(shown, why));
        }
    }
    return parsed;
}

QByteArray LaunchRequest::toMessage(const QStringList &arguments)
{
    return QJsonDocument(QJsonObject{{kArgumentsKey, QJsonArray::fromStringList(arguments)}})
        .toJson(QJsonDocument::Compact);
}

LaunchRequest::Parsed LaunchRequest::fromMessage(const QByteArray &message)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    const QJsonValue list = document.object().value(kArgumentsKey);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !list.isArray()) {
        Parsed parsed;
        parsed.warnings.append(QStringLiteral("a message that is not a list of arguments"));
        return parsed;
    }
    QStringList arguments;
    for (const QJsonValue &value : list.toArray()) {
        if (!value.isString()) {
            Parsed parsed;
            parsed.warnings.append(QStringLiteral("an argument that is not a text"));
            return parsed;
        }
        arguments.append(value.toString());
    }
    return fromArguments(arguments);
}
