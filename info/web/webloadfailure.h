#pragma once

#include <QString>

// What a failed page load tells the user: the common failures of the web
// engine (its network error codes) get a text of their own from the language
// tables, every other failure a general one, a cancelled load none.
namespace WebLoadFailure {

enum class Kind {
    Cancelled,      // stopped before its end, by the user or by a newer load
    Refused,        // nobody answered at the server's address
    NameNotFound,   // the server's name is unknown
    TimedOut,       // no answer in time, from the engine or the load's own limit
    UnsafeRedirect, // sent on to an address the engine does not follow
    TooLarge,       // past the load's size limit, or too large for the engine
    Other,
};

// The kind of an engine error code (Chromium's net error codes, negative).
Kind kindOf(int engineErrorCode);
// The toast's text; empty for a cancelled load.
QString toastFor(Kind kind);

} // namespace WebLoadFailure
