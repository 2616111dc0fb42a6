#pragma once

#include "tests/core/calendar/wrapperfixture.h"

// The wrapper over the fake store, with both calendars chosen and a default
// event length of an hour. Events are handed out as the wrapper's own store
// gives them, since only those can be saved through it.
class MoveTest : public WrapperTest
{
protected:
    void SetUp() override
    {
        WrapperTest::SetUp(); // now: Wednesday 20 March 2024, 10:00
        settings()->userDefault()->setValue("choiceCalendarName", QStringList{"home", "work"});
        settings()->setInteger(4, "SETTINGS_DEFAULT_LENGTH");
    }

    FakeEventStore &store() { return *dynamic_cast<FakeEventStore *>(manager()->eventStore().get()); }

    CalendarEvent findEvent(const QString &title, const QDateTime &start)
    {
        const auto events =
            store().eventsMatchingPredicate(store().predicateForEventsWithStartDate(start, start.addSecs(60), std::nullopt));
        for (const CalendarEvent &event : events) {
            if (event.title() == title && event.startDate() == start)
                return event;
        }
        ADD_FAILURE() << "no event " << title.toStdString();
        return {};
    }

    CalendarEvent addEvent(const QString &title, const QDateTime &start, const QDateTime &end, bool allDay = false)
    {
        setup->addEvent(QStringLiteral("home"), title, start, end, allDay);
        return findEvent(title, start);
    }
};
