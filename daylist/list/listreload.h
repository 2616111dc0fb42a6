#pragma once

// What a part of a day list asks when the list must show its day afresh:
// the wait view over the list and a reload of its day after the loads
// queued; a result list searches again instead. The list answers it. Main
// thread only.
class ListReload
{
public:
    virtual void refreshOrder() = 0;

protected:
    ~ListReload() = default;
};
