#include "core/dates/dateutil.h"

#include "core/foundation/clock.h"

namespace {

// Floor division, so that negative fields roll back into the larger field.
int floorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int floorMod(int value, int divisor)
{
    return value - floorDiv(value, divisor) * divisor;
}

// A local wall time, resolved as the calendar-store rules do: a time in the
// gap of a spring-forward night takes the offset before the gap (02:30 becomes
// 03:30), an ambiguous time of a fall-back night its first occurrence.
QDateTime localDateTime(const QDate &date, const QTime &time)
{
    QDateTime result(date, time, Qt::LocalTime);
    const qint64 wallAsUtc = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    const int offsetBefore =
        QDateTime::fromSecsSinceEpoch(wallAsUtc - 86400, Qt::LocalTime).offsetFromUtc();
    if (result.isValid() && result.offsetFromUtc() == offsetBefore)
        return result;
    const QDateTime first =
        QDateTime::fromSecsSinceEpoch(wallAsUtc - offsetBefore, Qt::LocalTime);
    const QTime wholeSeconds(time.hour(), time.minute(), time.second());
    if (!result.isValid() || (first.date() == date && first.time() == wholeSeconds))
        return first.addMSecs(time.msec());
    return result;
}

QDateTime local(const QDateTime &date)
{
    return date.toLocalTime();
}

} // namespace

const QCalendar &DateUtil::getCalendar()
{
    static const QCalendar gregorian(QCalendar::System::Gregorian);
    return gregorian;
}

QDateTime DateUtil::dateFromComponents(int year, int month, int day, int hour, int minute, int second)
{
    minute += floorDiv(second, 60);
    second = floorMod(second, 60);
    hour += floorDiv(minute, 60);
    minute = floorMod(minute, 60);
    day += floorDiv(hour, 24);
    hour = floorMod(hour, 24);
    year += floorDiv(month - 1, 12);
    month = floorMod(month - 1, 12) + 1;
    const QDate date = QDate(year, month, 1).addDays(day - 1);
    return localDateTime(date, QTime(hour, minute, second));
}

QDateTime DateUtil::getDateNoSecFromDate(const QDateTime &date) const
{
    const QDateTime d = local(date);
    return localDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), 0));
}

QDateTime DateUtil::getDateNoTimeFromDate(const QDateTime &date) const
{
    return local(date).date().startOfDay(Qt::LocalTime);
}

int DateUtil::diffDay(const QDateTime &date) const
{
    return int(Clock::now().date().daysTo(local(date).date()));
}

qint64 DateUtil::diffSec(const QDateTime &date) const
{
    return diffSec(date, Clock::now());
}

qint64 DateUtil::diffSec(const QDateTime &date, const QDateTime &now)
{
    return now.msecsTo(date) / 1000;
}

bool DateUtil::isToday(const QDateTime &date) const
{
    return local(date).date() == Clock::now().date();
}

bool DateUtil::isSame(const QDateTime &a, const QDateTime &b) const
{
    return local(a).date() == local(b).date();
}

bool DateUtil::isTomorrow(const QDateTime &date) const
{
    return local(date).date() == Clock::now().date().addDays(1);
}

QDateTime DateUtil::dateByAddingDay(const QDateTime &date, int days) const
{
    const QDateTime d = local(date);
    return localDateTime(d.date().addDays(days), d.time());
}

QDateTime DateUtil::dateByAddingMonth(const QDateTime &date, int months) const
{
    const QDateTime d = local(date);
    return localDateTime(d.date().addMonths(months), d.time());
}

QDateTime DateUtil::dateByAddingHour(const QDateTime &date, int hours) const
{
    const QDateTime d = local(date);
    return dateFromComponents(d.date().year(), d.date().month(), d.date().day(),
                              d.time().hour() + hours, d.time().minute(), d.time().second());
}

QDateTime DateUtil::dateByAddingMinute(const QDateTime &date, int minutes) const
{
    const QDateTime d = local(date);
    return dateFromComponents(d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                              d.time().minute() + minutes, d.time().second());
}

QDateTime DateUtil::dateSetHourMinuteSecond(const QDateTime &date, int hour, int minute, int second) const
{
    const QDate day = local(date).date();
    return dateFromComponents(day.year(), day.month(), day.day(), hour, minute, second);
}

QDateTime DateUtil::dateSetMonthDay(const QDateTime &date, int month, int day) const
{
    const QDateTime d = local(date);
    return dateFromComponents(d.date().year(), month, day, d.time().hour(), d.time().minute(),
                              d.time().second());
}

QDateTime DateUtil::dateSetDay(const QDateTime &date, int day) const
{
    const QDateTime d = local(date);
    return dateFromComponents(d.date().year(), d.date().month(), day, d.time().hour(),
                              d.time().minute(), d.time().second());
}

QDateTime DateUtil::date1StByAddingMonth(const QDateTime &date, int /*months*/) const
{
    const QDate today = Clock::now().date();
    const QTime time = local(date).time();
    return dateFromComponents(today.year(), today.month() + 1, 1, time.hour(), time.minute(),
                              time.second());
}

QDateTime DateUtil::hourUnitFromDate(const QDateTime &date) const
{
    const QDateTime d = local(date);
    return dateFromComponents(d.date().year(), d.date().month(), d.date().day(),
                              d.time().hour() + 1, 0, 0);
}

QDateTime DateUtil::mixDateTimeDate(const QDateTime &day, const QDateTime &time) const
{
    const QTime t = local(time).time();
    return dateSetHourMinuteSecond(day, t.hour(), t.minute(), t.second());
}

QDateTime DateUtil::dateWithHourMin(int hour, int minute) const
{
    return dateSetHourMinuteSecond(Clock::now(), hour, minute, 0);
}

int DateUtil::getMonthAtDate(const QDateTime &date) const
{
    return local(date).date().month();
}

int DateUtil::getDayAtDate(const QDateTime &date) const
{
    return local(date).date().day();
}

int DateUtil::getHourAtDate(const QDateTime &date) const
{
    return local(date).time().hour();
}

int DateUtil::getMintAtDate(const QDateTime &date) const
{
    return local(date).time().minute();
}

int DateUtil::getWeekdayAtDate(const QDateTime &date) const
{
    // Qt counts Monday 1 ... Sunday 7.
    return local(date).date().dayOfWeek() % 7 + 1;
}

int DateUtil::minUnitValFromDate(const QDateTime &date) const
{
    const QTime t = local(date).time();
    return t.hour() * 60 + t.minute();
}

QString DateUtil::getStrYMAtDate(const QDateTime &date) const
{
    const QDate d = local(date).date();
    return QString::asprintf("%4d%2d", d.year(), d.month());
}

QString DateUtil::getStrYMDAtDate(const QDateTime &date) const
{
    const QDate d = local(date).date();
    return QString::asprintf("%4d%2d%2d", d.year(), d.month(), d.day());
}
