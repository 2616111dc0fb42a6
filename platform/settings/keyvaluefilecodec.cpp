#include "platform/settings/keyvaluefilecodec.h"

#include "platform/settings/jsonvalues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kMaxKeyLength = 1024;
// Names the journal of appends in the file; no key of the application
// starts with "$".
const QString kJournalKey = QStringLiteral("$journal");

bool isJournalId(const QString &id)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{16}$"));
    return shape.match(id).hasMatch();
}

// A value from outside stays within the bounds of such values: texts (and
// keys) no longer than kMaxOutsideTextLength, lists and maps of at most
// kMaxOutsideEntries entries. Deeper than values can be read, nothing counts.
bool withinOutsideBounds(const QJsonValue &json, int depth = 0)
{
    if (depth > JsonValues::kMaxDepth)
        return true;
    if (json.isString())
        return json.toString().size() <= kMaxOutsideTextLength;
    if (json.isArray()) {
        const QJsonArray array = json.toArray();
        if (array.size() > kMaxOutsideEntries)
            return false;
        return std::all_of(array.begin(), array.end(),
                           [depth](const QJsonValue &entry) { return withinOutsideBounds(entry, depth + 1); });
    }
    if (json.isObject()) {
        const QJsonObject object = json.toObject();
        if (object.size() > kMaxOutsideEntries)
            return false;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key().size() > kMaxOutsideTextLength || !withinOutsideBounds(it.value(), depth + 1))
                return false;
        }
    }
    return true;
}

} // namespace

QByteArray KeyValueFileCodec::encode(const QHash<QString, QVariant> &values, const QString &journalId)
{
    if (journalId.isEmpty())
        return JsonValues::objectText(values);
    QHash<QString, QVariant> withJournal = values;
    withJournal.insert(kJournalKey, journalId);
    return JsonValues::objectText(withJournal);
}

bool KeyValueFileCodec::decode(const QByteArray &content, const QHash<QString, ValueShape> &shapes,
                               Contents *contents)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *contents = Contents();
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key() == kJournalKey) {
            if (isJournalId(it.value().toString()))
                contents->journalId = it.value().toString();
            continue;
        }
        if (it.key().size() > kMaxKeyLength)
            continue;
        // A file shared with other programs holds values from outside: one
        // over the bounds makes every later access slow, so it is not used.
        if (!shapes.isEmpty() && !withinOutsideBounds(it.value())) {
            contents->oversized.append(it.key());
            continue;
        }
        const QVariant decoded = conformToShapes(shapes, it.key(), JsonValues::decode(it.value()));
        if (decoded.isValid())
            contents->values.insert(it.key(), decoded);
    }
    return true;
}

bool KeyValueFileCodec::acceptsKey(const QString &key)
{
    return key.size() <= kMaxKeyLength && key != kJournalKey;
}
