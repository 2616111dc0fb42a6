#pragma once

class QString;
class QuickAddTime;

// The add action of a day list, as its quick bar asks for it: the list hands
// it to its gestures' add action; without one nothing is added. The list
// answers it. Main thread only.
class ListAdd
{
public:
    // Opens the editor on a new event of the list's day starting as asked.
    virtual void doBtnAdd(const QuickAddTime &time) = 0;
    // The calendar for the next add only.
    virtual void setNextAddDefCalID(const QString &calendarIdentifier) = 0;

protected:
    ~ListAdd() = default;
};
