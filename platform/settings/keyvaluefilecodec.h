#pragma once

#include "core/settings/valueshape.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>

// The text of a key-value file: a JSON object of the values, naming the
// journal of appends that belongs to it under a key of its own.
class KeyValueFileCodec
{
public:
    // What the file holds.
    struct Contents
    {
        QHash<QString, QVariant> values;
        // The journal of appends that belongs to this file; empty when none.
        QString journalId;
        // Keys left out of values: over the bounds of values from outside.
        QStringList oversized;
    };

    static QByteArray encode(const QHash<QString, QVariant> &values, const QString &journalId = {});
    // false when content is not a JSON object; values that cannot be read are left out.
    static bool decode(const QByteArray &content, const QHash<QString, ValueShape> &shapes, Contents *contents);
    // Whether a value may be stored under key (not too long, not the journal's).
    static bool acceptsKey(const QString &key);
};
