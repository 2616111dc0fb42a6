#pragma once

#include "core/store/eventcalendar.h"

#include <QString>

class CalendarPicker;
class QWidget;

// What a text entry asks of the screen that presented it, when that screen
// answers it (the event editor does): its quick mode, the calendar of the
// edited event, the bell, and where pickers over the entry go. Main thread
// only.
class TextEntryOpener
{
public:
    virtual bool flgQuickMode() const = 0;
    virtual void setFlgQuickMode(bool quick) = 0;

    // The calendar of the event the text belongs to; null for none.
    virtual EventCalendar entryCalendar() const = 0;
    // Sets the event's calendar; one gone meanwhile gives way to the first
    // that takes events.
    virtual void chooseEntryCalendar(const QString &calendarIdentifier) = 0;
    // A new calendar picker; nullptr without one.
    virtual CalendarPicker *makeCalendarPicker() = 0;

    // The bell: an alarm at once on saving.
    virtual bool flgNowAlarmSet() const = 0;
    virtual void tapNowAlarmSet() = 0;

    // Presents a picker over the entry.
    virtual void presentOverEntry(QWidget *screen, QWidget *entry) = 0;

protected:
    ~TextEntryOpener() = default;
};
