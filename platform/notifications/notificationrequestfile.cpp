#include "platform/notifications/notificationrequestfile.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcRequestFile, "plovik.notifications.file")

namespace {

constexpr qint64 maxFileSize = 4 * 1024 * 1024;
constexpr int maxEntries = 2000;
constexpr int maxTextLength = 4096;
constexpr int maxCategories = 16;
constexpr int maxActions = 8;

bool boundedText(const QJsonValue &value, QString *out)
{
    if (!value.isUndefined() && !value.isString())
        return false;
    const QString text = value.toString();
    if (text.size() > maxTextLength)
        return false;
    *out = text;
    return true;
}

QJsonObject toJson(const NotificationRequest &request)
{
    QJsonObject object{
        {QStringLiteral("identifier"), request.identifier},
        {QStringLiteral("fire"), request.fireDate.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("title"), request.content.title},
        {QStringLiteral("body"), request.content.body},
        {QStringLiteral("sound"), request.content.sound},
        {QStringLiteral("category"), request.content.categoryIdentifier},
    };
    if (request.content.badge)
        object.insert(QStringLiteral("badge"), *request.content.badge);
    return object;
}

bool fromJson(const QJsonValue &value, NotificationRequest *request)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    if (!boundedText(object.value(QStringLiteral("identifier")), &request->identifier)
        || request->identifier.isEmpty()
        || !boundedText(object.value(QStringLiteral("title")), &request->content.title)
        || !boundedText(object.value(QStringLiteral("body")), &request->content.body)
        || !boundedText(object.value(QStringLiteral("sound")), &request->content.sound)
        || !boundedText(object.value(QStringLiteral("category")),
                        &request->content.categoryIdentifier))
        return false;
    const QJsonValue badge = object.value(QStringLiteral("badge"));
    if (badge.isDouble())
        request->content.badge = badge.toInt();
    else if (!badge.isUndefined())
        return false;
    request->fireDate = QDateTime::fromString(object.value(QStringLiteral("fire")).toString(),
                                              Qt::ISODateWithMs);
    if (!request->fireDate.isValid())
        return false;
    request->fireDate = request->fireDate.toLocalTime();
    return true;
}

QJsonObject toJson(const NotificationCategory &category)
{
    QJsonArray actions;
    for (const NotificationAction &action : category.actions)
        actions.append(QJsonObject{{QStringLiteral("identifier"), action.identifier},
                                   {QStringLiteral("title"), action.title}});
    return {{QStringLiteral("identifier"), category.identifier},
            {QStringLiteral("actions"), actions},
            {QStringLiteral("intents"), QJsonArray::fromStringList(category.intentIdentifiers)}};
}

bool fromJson(const QJsonValue &value, NotificationCategory *category)
{
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !boundedText(object.value(QStringLiteral("identifier")), &category->identifier)
        || category->identifier.isEmpty())
        return false;
    const QJsonArray actions = object.value(QStringLiteral("actions")).toArray();
    const QJsonArray intents = object.value(QStringLiteral("intents")).toArray();
    if (actions.size() > maxActions || intents.size() > maxActions)
        return false;
    for (const QJsonValue &entry : actions) {
        NotificationAction action;
        if (!boundedText(entry.toObject().value(QStringLiteral("identifier")), &action.identifier)
            || !boundedText(entry.toObject().value(QStringLiteral("title")), &action.title)
            || action.identifier.isEmpty())
            return false;
        category->actions.append(action);
    }
    for (const QJsonValue &entry : intents) {
        QString intent;
        if (!entry.isString() || !boundedText(entry, &intent))
            return false;
        category->intentIdentifiers.append(intent);
    }
    return true;
}

} // namespace

NotificationRequestFile::NotificationRequestFile(QString path) : m_path(std::move(path)) {}

QString NotificationRequestFile::defaultPath()
{
    return DataPaths::stateDir() + QStringLiteral("/notifications.json");
}

NotificationRequestFile::State NotificationRequestFile::load() const
{
    State state;
    if (!QFile::exists(m_path))
        return state;
    QByteArray content;
    QString error;
    if (!AtomicFile::read(m_path, &content, maxFileSize, &error)) {
        qCWarning(lcRequestFile) << "cannot read the pending reminders:" << error;
        return state;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (!document.isObject()) {
        qCWarning(lcRequestFile) << "pending reminders file is malformed, skipped:"
                                 << parseError.errorString();
        return state;
    }
    const QJsonObject root = document.object();

    const QJsonArray pending = root.value(QStringLiteral("pending")).toArray();
    int skipped = 0;
    for (const QJsonValue &value : pending) {
        NotificationRequest request;
        if (state.pending.size() < maxEntries && fromJson(value, &request))
            state.pending.append(request);
        else
            ++skipped;
    }
    const QJsonArray delivered = root.value(QStringLiteral("delivered")).toArray();
    for (const QJsonValue &value : delivered) {
        const QJsonObject object = value.toObject();
        const QString identifier = object.value(QStringLiteral("identifier")).toString();
        const double id = object.value(QStringLiteral("id")).toDouble(-1);
        const QString server = object.value(QStringLiteral("server")).toString();
        if (!identifier.isEmpty() && identifier.size() <= maxTextLength && id > 0
            && id <= double(std::numeric_limits<uint>::max()) && server.size() <= 255
            && state.delivered.size() < maxEntries)
            state.delivered.insert(identifier, Shown{uint(id), server});
        else
            ++skipped;
    }
    state.badge = qMax(0, root.value(QStringLiteral("badge")).toInt(0));
    for (const QJsonValue &value : root.value(QStringLiteral("categories")).toArray()) {
        NotificationCategory category;
        if (state.categories.size() < maxCategories && fromJson(value, &category))
            state.categories.append(category);
        else
            ++skipped;
    }
    if (skipped > 0)
        qCWarning(lcRequestFile) << "skipped" << skipped << "malformed reminder entries";
    return state;
}

bool NotificationRequestFile::save(const State &state) const
{
    QJsonArray pending;
    for (const NotificationRequest &request : state.pending)
        pending.append(toJson(request));
    QJsonArray delivered;
    for (auto it = state.delivered.cbegin(); it != state.delivered.cend(); ++it)
        delivered.append(QJsonObject{{QStringLiteral("identifier"), it.key()},
                                     {QStringLiteral("id"), double(it.value().id)},
                                     {QStringLiteral("server"), it.value().server}});
    QJsonArray categories;
    for (const NotificationCategory &category : state.categories)
        categories.append(toJson(category));
    const QJsonObject root{{QStringLiteral("version"), 1},
                           {QStringLiteral("pending"), pending},
                           {QStringLiteral("delivered"), delivered},
                           {QStringLiteral("badge"), state.badge},
                           {QStringLiteral("categories"), categories}};
    QString error;
    if (!AtomicFile::write(m_path, QJsonDocument(root).toJson(QJsonDocument::Compact), &error)) {
        qCWarning(lcRequestFile) << "cannot save the pending reminders:" << error;
        return false;
    }
    return true;
}
