#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// What the pieces of an add command ask for. A piece counts as a key only
// when it begins with one ("title=", "notes=", "callback=", "x-success=",
// "x-error="); its value is the rest of the piece. A key whose value is set
// already (a second "title=") is ignored with the pieces that continue it.
// A piece without a key continues the value of the last key, joined with
// the separator it was split at, so a comma in a title or an "&" in a
// return URL survives; pieces before any key are ignored.
struct SchemeAddParameters
{
    QString title;
    QString notes;
    // "callback=" and "x-success=" fill the same URL.
    QString successUrl;
    QString errorUrl;

    bool operator==(const SchemeAddParameters &) const = default;

    static SchemeAddParameters scan(const QStringList &pieces, QChar separator);
};
