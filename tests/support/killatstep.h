#pragma once

// For a helper program that a test kills at each step of its writes, to see
// what the next start finds: the steps counted, and the process killed
// (SIGKILL) at the one an environment variable names, before taking it. A
// step is a flush to disk (fsync, fdatasync) and, where asked, a rename (or
// an exchange of names), a link or a removal of a file. The program links
// plovik_killatstep, whose definitions of those functions come first for
// every library of the process and call the C library's own.

#include <string>

namespace killatstep {

enum class Steps {
    Flushes,     // fsync, fdatasync
    FileChanges, // those, and rename, renameat, renameat2, link, linkat, unlink, unlinkat
};

// Counts steps of that kind from now on, and kills the process at the N-th
// when the variable killAtVariable holds N.
void arm(const char *killAtVariable, Steps steps);
// Counts no more steps.
void disarm();
// Counts steps again and kills the process at the one that many steps from
// now (1: the next).
void killIn(int steps);
// The steps counted so far.
int steps();
// Their kinds in order, one letter a step: 'f' a flush, 'n' a change of
// names (a rename, an exchange, a link or a removal). A kill just after a
// flush leaves the files as the kill just before it did.
std::string kinds();

} // namespace killatstep
