#pragma once

#include "core/store/eventstore.h"

#include <QString>

#include <functional>
#include <memory>
#include <ostream>

// A calendar store under test with the data it works on: three calendars
// titled "Home", "Work" and "Holidays" (the last one read-only), and nothing
// else. Every open() is a new store instance on the same data, as after a new
// start or in another program.
class StoreHarness
{
public:
    virtual ~StoreHarness() = default;

    virtual std::unique_ptr<EventStore> open() = 0;

    // Lets the calendar of this title take changes or not, as its owner would.
    virtual void setWritable(const QString &calendarTitle, bool writable) = 0;
};

// What the contract is run with: a name for the test names and a maker of
// fresh harnesses.
struct StoreKind
{
    const char *name;
    std::function<std::unique_ptr<StoreHarness>()> make;
};

inline void PrintTo(const StoreKind &kind, std::ostream *out)
{
    *out << kind.name;
}
