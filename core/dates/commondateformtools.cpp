#include "core/dates/commondateformtools.h"

#include "core/foundation/commonlangtools.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <mutex>

namespace {

// A "formatter": the locale and pattern fixed at the first use of one kind of text.
struct Formatter
{
    QLocale locale;
    QString pattern;
    QString format(const QDateTime &date) const { return locale.toString(date.toLocalTime(), pattern); }
};

enum class Kind {
    Date1,
    Date1s,
    Date2s,
    TimeShort,
    DateFull,
    DateLong,
    Day,
    WeekDay,
    WeekDayUS,
    YearMonth,
    YearMonthUS,
};

QString longDatePatternWithoutWeekday(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Drop the weekday and the punctuation that joined it to the rest.
    static const QRegularExpression weekday(QStringLiteral("[,\\s]*dddd[,\\s]*"));
    pattern.replace(weekday, QStringLiteral(" "));
    return pattern.trimmed();
}

Formatter makeFormatter(Kind kind)
{
    const QLocale current = CommonLangTools::regionLocale();
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    switch (kind) {
    case Kind::Date1:
        return {current, QStringLiteral("HH:mm")};
    case Kind::Date1s:
        return {current, CommonDateFormTools::monthDayPattern(current) + QStringLiteral("\nHH:mm")};
    case Kind::Date2s:
        return {current, CommonDateFormTools::monthDayPattern(current)};
    case Kind::TimeShort:
        return {current, current.timeFormat(QLocale::ShortFormat)};
    case Kind::DateFull:
        return {current, CommonLangTools::isJaFormat() ? current.dateFormat(QLocale::LongFormat)
                                                       : longDatePatternWithoutWeekday(current)};
    case Kind::DateLong:
        return {current, longDatePatternWithoutWeekday(current)};
    case Kind::Day:
        return {current, QStringLiteral("d")};
    case Kind::WeekDay:
        return {current, QStringLiteral("dddd")};
    case Kind::WeekDayUS:
        return {us, QStringLiteral("dddd")};
    case Kind::YearMonth:
        return {current, QStringLiteral("MMM yyyy")};
    case Kind::YearMonthUS:
        return {us, QStringLiteral("MMM yyyy")};
    }
    return {current, QString()};
}

struct Cache
{
    std::mutex mutex;
    QHash<int, Formatter> formatters;
};

Cache &cache()
{
    static Cache c;
    return c;
}

QString formatWith(Kind kind, const QDateTime &date)
{
    Formatter formatter;
    {
        std::lock_guard lock(cache().mutex);
        auto it = cache().formatters.find(int(kind));
        if (it == cache().formatters.end())
            it = cache().formatters.insert(int(kind), makeFormatter(kind));
        formatter = *it;
    }
    return formatter.format(date);
}

} // namespace

QString CommonDateFormTools::getBaseDateFormat(const QDateTime &date)
{
    // QDate::toString(format) is Gregorian with ASCII digits in every locale.
    return date.toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
}

QString CommonDateFormTools::formatStringFromDateTimeFull(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss"));
}

QString CommonDateFormTools::formatStringFromDate1(const QDateTime &date)
{
    return formatWith(Kind::Date1, date);
}

QString CommonDateFormTools::formatStringFromDate1s(const QDateTime &date)
{
    return formatWith(Kind::Date1s, date);
}

QString CommonDateFormTools::formatStringFromDate2s(const QDateTime &date)
{
    return formatWith(Kind::Date2s, date);
}

QString CommonDateFormTools::formatStringFromTimeShort(const QDateTime &date)
{
    return formatWith(Kind::TimeShort, date);
}

QString CommonDateFormTools::formatStringFromDateFull(const QDateTime &date)
{
    return formatWith(Kind::DateFull, date);
}

QString CommonDateFormTools::formatStringFromDateLong(const QDateTime &date)
{
    return formatWith(Kind::DateLong, date);
}

QString CommonDateFormTools::formatStringFromDateDAY(const QDateTime &date)
{
    return formatWith(Kind::Day, date);
}

QString CommonDateFormTools::formatStringFromDateWeekDAY(const QDateTime &date)
{
    return formatWith(Kind::WeekDay, date);
}

QString CommonDateFormTools::formatStringFromDateWeekDAY_US(const QDateTime &date)
{
    return formatWith(Kind::WeekDayUS, date);
}

QString CommonDateFormTools::formatStringFromDateYearMonth(const QDateTime &date)
{
    return formatWith(Kind::YearMonth, date);
}

QString CommonDateFormTools::formatStringFromDateYearMonth_US(const QDateTime &date)
{
    return formatWith(Kind::YearMonthUS, date);
}

QString CommonDateFormTools::formatstringEventStartEnd(const QDateTime &date, bool allDay)
{
    const QLocale locale = CommonLangTools::regionLocale();
    const QDateTime d = date.toLocalTime();
    if (CommonLangTools::isJa())
        return locale.toString(d, allDay ? QStringLiteral("yyyy/MM/dd (ddd)")
                                         : QStringLiteral("MM/dd (ddd) ") + eventTimePattern());
    const QString day = locale.toString(d, QStringLiteral("ddd, MMM dd, yyyy"));
    if (allDay)
        return day;
    return day + QLatin1Char(' ') + locale.toString(d, eventTimePattern());
}

QString CommonDateFormTools::eventTimePattern()
{
    return CommonLangTools::isJa() ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP");
}

QString CommonDateFormTools::monthDayPattern(const QLocale &locale)
{
    // The short date pattern without its year, with unpadded month and day.
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression yearWithSeparator(
        QStringLiteral("^y+[^dMy]*|[^dMy]*y+[^dMy]*$|y+[^dMy]*"));
    pattern.remove(yearWithSeparator);
    static const QRegularExpression month(QStringLiteral("M+"));
    static const QRegularExpression day(QStringLiteral("d+"));
    pattern.replace(month, QStringLiteral("M"));
    pattern.replace(day, QStringLiteral("d"));
    return pattern.isEmpty() ? QStringLiteral("M/d") : pattern;
}

void CommonDateFormTools::resetCache()
{
    std::lock_guard lock(cache().mutex);
    cache().formatters.clear();
}
