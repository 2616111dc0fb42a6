#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// The shape a value from another process or device must have to be used.
enum class ValueShape {
    Integer,     // a number or a boolean
    Text,
    TextList,    // list of texts
    TextMap,     // text -> text
    DateMap,     // text -> date
    CommandList, // list of maps text -> text
};

// Bounds on values read from outside.
constexpr int kMaxOutsideTextLength = 4096;
constexpr int kMaxOutsideEntries = 100000;

// value reduced to the shape: entries of a list or map that do not fit are
// left out, and an invalid QVariant comes back when nothing fits at all.
QVariant conformToShape(const QVariant &value, ValueShape shape);

// Applies a table of expected shapes: keys in the table must conform, other
// keys pass unchanged.
QVariant conformToShapes(const QHash<QString, ValueShape> &shapes, const QString &key, const QVariant &value);
