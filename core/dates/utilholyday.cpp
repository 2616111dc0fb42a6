#include "core/dates/utilholyday.h"

#include "core/dates/dateutil.h"

namespace {

const char *const kHolidayTable[] = {
    "2013/01/01",
    "2015/01/01", "2015/01/12", "2015/02/11", "2015/03/21", "2015/04/29", "2015/05/03",
    "2015/05/04", "2015/05/05", "2015/05/06", "2015/07/20", "2015/09/21", "2015/09/22",
    "2015/09/23", "2015/10/12", "2015/11/03", "2015/11/23", "2015/12/23",
    "2016/01/01", "2016/01/11", "2016/02/11", "2016/03/20", "2016/03/21", "2016/04/29",
    "2016/05/03", "2016/05/04", "2016/05/05", "2016/07/18", "2016/09/19", "2016/09/22",
    "2016/10/10", "2016/11/03", "2016/11/23", "2016/12/23",
    "2018/01/01", "2018/01/08", "2018/02/11", "2018/02/12", "2018/03/21", "2018/04/29",
    "2018/04/30", "2018/05/03", "2018/05/04", "2018/05/05", "2018/07/16", "2018/08/11",
    "2018/09/17", "2018/09/23", "2018/09/24", "2018/10/08", "2018/11/03", "2018/11/23",
    "2018/12/23", "2018/12/24",
    "9999/12/31",
};

} // namespace

UtilHolyday::UtilHolyday()
{
    initData();
}

void UtilHolyday::initData()
{
    m_holydays.clear();
    for (const char *text : kHolidayTable) {
        if (auto date = dateFromString(QString::fromLatin1(text)))
            m_holydays.append(*date);
    }
}

std::optional<QDateTime> UtilHolyday::dateFromString(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const int year = text.mid(0, 4).toInt();
    const int month = text.mid(5, 2).toInt();
    const int day = text.mid(8, 2).toInt();
    return DateUtil::dateFromComponents(year, month, day, 0, 0, 0);
}

UtilHolyday::DayClass UtilHolyday::isHolydayWithDate(const QDateTime &date) const
{
    const DateUtil dateUtil;
    const int weekday = dateUtil.getWeekdayAtDate(date);
    DayClass result = weekday == 1 ? Holiday : weekday == 7 ? Saturday : Ordinary;
    const QDateTime dayStart = dateUtil.getDateNoTimeFromDate(date);
    for (const QDateTime &holiday : m_holydays) {
        if (holiday == dayStart)
            return Holiday;
    }
    return result;
}
