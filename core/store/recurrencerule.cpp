#include "core/store/recurrencerule.h"

RecurrenceEnd RecurrenceEnd::recurrenceEndWithEndDate(const QDateTime &endDate)
{
    RecurrenceEnd end;
    end.m_endDate = endDate;
    return end;
}

RecurrenceEnd RecurrenceEnd::recurrenceEndWithOccurrenceCount(int count)
{
    RecurrenceEnd end;
    end.m_occurrenceCount = count > 0 ? count : 0;
    return end;
}
