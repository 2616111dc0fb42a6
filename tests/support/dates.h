#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A local wall time, the way tests name moments: at(2024, 3, 20, 10) is
// 20 March 2024, 10:00 in the process zone (Europe/Berlin under test).
inline QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}
