#pragma once

class RowActionHandler;

// The row handler a day list holds now, as its table asks for it on every
// row: the creator may set it after the table is made. The list answers it.
// Main thread only.
class ListRowHandler
{
public:
    // nullptr: rows only show.
    virtual RowActionHandler *rowActionHandler() const = 0;

protected:
    ~ListRowHandler() = default;
};
