#include "core/store/eventidentifier.h"

namespace {
const QString kRidMarker = QStringLiteral("/RID=");
}

QString EventIdentifier::make(QStringView calendarIdentifier, QStringView uid, QStringView recurrenceId)
{
    QString text;
    text.reserve(calendarIdentifier.size() + 1 + uid.size()
                 + (recurrenceId.isEmpty() ? 0 : kRidMarker.size() + recurrenceId.size()));
    text += calendarIdentifier;
    text += QLatin1Char(':');
    text += uid;
    if (!recurrenceId.isEmpty()) {
        text += kRidMarker;
        text += recurrenceId;
    }
    return text;
}

bool EventIdentifier::parse(const QString &text, EventIdentifier *out)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    EventIdentifier id;
    id.calendarIdentifier = text.left(colon);
    QString rest = text.mid(colon + 1);
    const qsizetype rid = rest.lastIndexOf(kRidMarker);
    if (rid >= 0) {
        id.recurrenceId = rest.mid(rid + kRidMarker.size());
        rest.truncate(rid);
        if (id.recurrenceId.isEmpty())
            return false;
    }
    if (rest.isEmpty())
        return false;
    id.uid = rest;
    if (out)
        *out = id;
    return true;
}
