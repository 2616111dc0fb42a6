#include "daylist/header/dayheadertexts.h"

#include "core/dates/commondateformtools.h"

DayHeaderTexts DayHeaderTexts::forDate(const QDateTime &date, bool usForms)
{
    DayHeaderTexts texts;
    texts.day = CommonDateFormTools::formatStringFromDateDAY(date);
    if (usForms) {
        texts.weekDay = CommonDateFormTools::formatStringFromDateWeekDAY_US(date);
        texts.yearMonth = CommonDateFormTools::formatStringFromDateYearMonth_US(date);
    } else {
        texts.weekDay = CommonDateFormTools::formatStringFromDateWeekDAY(date);
        texts.yearMonth = CommonDateFormTools::formatStringFromDateYearMonth(date);
    }
    return texts;
}
