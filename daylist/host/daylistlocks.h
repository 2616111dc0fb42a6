#pragma once

// The load locks of the days, by day offset. R1: a load of the day is under
// way. R2: its lists are being applied. Main thread only.
class DayListLocks
{
public:
    virtual ~DayListLocks() = default;

    virtual bool isLockR1_atOffset(int dayOffset) const = 0;
    virtual void setLockR1_atOffset(int dayOffset) = 0;
    virtual void removeLockR1_atOffset(int dayOffset) = 0;
    virtual bool isLockR2_atOffset(int dayOffset) const = 0;
    virtual void setLockR2_atOffset(int dayOffset) = 0;
    virtual void removeLockR2_atOffset(int dayOffset) = 0;
};
