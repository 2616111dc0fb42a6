#pragma once

// Which occurrences a save or removal of one occurrence affects.
enum class EventSpan {
    ThisEvent = 0,     // this occurrence only
    FutureEvents = 1,  // this and the following occurrences
};
