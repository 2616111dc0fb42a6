#pragma once

#include <QSet>

#include <functional>

// The two load locks of each day, by day offset. R1: a load of the day is
// under way. R2: its lists are being applied; a list frees it once it
// applied them, and the one told of applied lists hears of the day. Main
// thread only.
class DayLockTable
{
public:
    void setR1(int dayOffset);
    bool isR1(int dayOffset) const;
    void removeR1(int dayOffset);
    void setR2(int dayOffset);
    bool isR2(int dayOffset) const;
    void removeR2(int dayOffset);
    void setOnListApplied(std::function<void(int dayOffset)> onListApplied);
    void removeAll();
    bool hasAny() const;

private:
    QSet<int> m_lockR1;
    QSet<int> m_lockR2;
    std::function<void(int)> m_onListApplied;
};
