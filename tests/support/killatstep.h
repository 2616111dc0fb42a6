#pragma once

// For a helper program that a test kills at each step of its writes, to see
// what the next start finds: the steps counted, and the process killed
// (SIGKILL) at the one an environment variable names, before taking it. A
// step is a flush to disk (fsync, fdatasync) and, where asked, a rename (or
// an exchange of names), a link or a removal of a file. The program links
// plovik_killatstep, whose definitions of those functions come first for
// every library of the process and call the C library's own.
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
// The steps counted so far.
int steps();

} // namespace killatstep
