#include "platform/ics/icseventidentifier.h"

#include <QUrl>

namespace {

const QString kRidMarker = QStringLiteral("/RID=");
const QChar kEncodedMark = QLatin1Char('!');

} // namespace

QString IcsEventIdentifier::make(QStringView calendarIdentifier, QStringView uid, QStringView recurrenceId)
{
    if (!uid.contains(kRidMarker))
        return EventIdentifier::make(calendarIdentifier, uid, recurrenceId);
    QString encoded = uid.toString();
    encoded.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('/'), QLatin1String("%2F"));
    return EventIdentifier::make(calendarIdentifier.toString() + kEncodedMark, encoded, recurrenceId);
}

bool IcsEventIdentifier::parse(const QString &text, EventIdentifier *out)
{
    EventIdentifier id;
    if (!EventIdentifier::parse(text, &id))
        return false;
    if (id.calendarIdentifier.endsWith(kEncodedMark)) {
        id.calendarIdentifier.chop(1);
        id.uid = QUrl::fromPercentEncoding(id.uid.toUtf8());
        if (!id.uid.contains(kRidMarker))
            return false; // only such UIDs are written this way
    }
    if (out)
        *out = id;
    return true;
}
