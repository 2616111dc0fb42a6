#include "core/store/storeerror.h"

#include "core/foundation/localizer.h"

StoreError StoreError::make(Code code, const QString &detail)
{
    QString key;
    switch (code) {
    case None:
        return {};
    case NoCalendar: key = QStringLiteral("STORE_ERROR_NO_CALENDAR"); break;
    case DatesInverted: key = QStringLiteral("STORE_ERROR_DATES_INVERTED"); break;
    case IoFailure: key = QStringLiteral("STORE_ERROR_IO"); break;
    case CalendarReadOnly: key = QStringLiteral("STORE_ERROR_READ_ONLY"); break;
    case OccurrenceCollision: key = QStringLiteral("STORE_ERROR_OCCURRENCE_COLLISION"); break;
    case StaleData: key = QStringLiteral("STORE_ERROR_STALE"); break;
    }
    QString text = L(key);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return StoreError(code, text);
}
