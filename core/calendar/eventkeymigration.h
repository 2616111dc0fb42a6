#pragma once

class EventFinder;
class EventMarks;

// The two one-time conversions of the stored tick and star keys: the record
// part cut off the keys, then the old keys turned into the keys of the events
// they name. Each runs once per settings store.
class EventKeyMigration
{
public:
    EventKeyMigration(EventMarks &marks, EventFinder &finder);

    void dataMigration();

private:
    EventMarks &m_marks;
    EventFinder &m_finder;
};
