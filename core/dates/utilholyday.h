#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Classes a day for the mini calendar: holiday (a Sunday or a date of the
// built-in table), Saturday, or an ordinary day. The table is fixed.
class UtilHolyday
{
public:
    enum DayClass { Ordinary = 0, Holiday = 1, Saturday = 2 };

    UtilHolyday();

    DayClass isHolydayWithDate(const QDateTime &date) const;

    // "yyyy/MM/dd" (any separators) at 00:00:00; nothing unless exactly 10
    // characters. A part that is not a number counts as 0 and rolls over.
    static std::optional<QDateTime> dateFromString(const QString &text);

    const QList<QDateTime> &arHolydays() const { return m_holydays; }

private:
    void initData();

    QList<QDateTime> m_holydays;
};
