#pragma once

#include <QDateTime>
#include <QString>

// The three texts of a day list's top bar: the day number, the weekday and
// the month with the year, in the locale's forms or, for skins that ask for
// them (dispDateForceUSformat), the US forms.
struct DayHeaderTexts
{
    QString day;
    QString weekDay;
    QString yearMonth;

    static DayHeaderTexts forDate(const QDateTime &date, bool usForms);
};
