#include "shell/refresh/daylocktable.h"

#include "shell/refresh/refreshlog.h"

void DayLockTable::setR1(int dayOffset)
{
    assertMainThread("setLockR1_atOffset");
    m_lockR1.insert(dayOffset);
}

bool DayLockTable::isR1(int dayOffset) const
{
    assertMainThread("isLockR1_atOffset");
    return m_lockR1.contains(dayOffset);
}

void DayLockTable::removeR1(int dayOffset)
{
    assertMainThread("removeLockR1_atOffset");
    m_lockR1.remove(dayOffset);
}

void DayLockTable::setR2(int dayOffset)
{
    assertMainThread("setLockR2_atOffset");
    m_lockR2.insert(dayOffset);
}

bool DayLockTable::isR2(int dayOffset) const
{
    assertMainThread("isLockR2_atOffset");
    return m_lockR2.contains(dayOffset);
}

void DayLockTable::removeR2(int dayOffset)
{
    assertMainThread("removeLockR2_atOffset");
    m_lockR2.remove(dayOffset);
    if (m_onListApplied)
        m_onListApplied(dayOffset);
}

void DayLockTable::setOnListApplied(std::function<void(int)> onListApplied)
{
    m_onListApplied = std::move(onListApplied);
}

void DayLockTable::removeAll()
{
    assertMainThread("removeLockR_ALL");
    m_lockR1.clear();
    m_lockR2.clear();
}

bool DayLockTable::hasAny() const
{
    assertMainThread("hasAnyLock");
    return !m_lockR1.isEmpty() || !m_lockR2.isEmpty();
}
