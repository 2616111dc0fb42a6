#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QVariant>

// The JSON form of the values a key-value store keeps: texts, numbers,
// booleans, dates (an object {"$date": ISO text}) and lists and maps of them.
namespace JsonValues {

// Deeper than any value a store writes.
constexpr int kMaxDepth = 8;

QJsonValue encode(const QVariant &value);
// The JSON text of an object holding these members (each as encode() makes
// it), indented as QJsonDocument indents, written straight from the values:
// a store with a table of thousands of entries writes it at every change.
QByteArray objectText(const QHash<QString, QVariant> &members);
// An invalid QVariant for anything that cannot be read back, also for
// nesting deeper than a store ever writes.
QVariant decode(const QJsonValue &json);

} // namespace JsonValues
