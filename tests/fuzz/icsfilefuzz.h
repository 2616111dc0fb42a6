#pragma once

#include <cstddef>
#include <cstdint>

// One input for the calendar store's reading of files: the input checks, the
// parse and the planning of its rules, then the store on a folder holding it,
// asked for the occurrences around its events and for each event by
// identifier, and edits staged and dropped again. Used by the fuzzer and by
// the test that runs the seed corpus; needs a QCoreApplication.
int fuzzCalendarFile(const std::uint8_t *data, std::size_t size);
