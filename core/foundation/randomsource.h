#pragma once

#include <QtGlobal>

// A process-wide random source that tests can seed, so that random postpone
// targets are reproducible under test.
class RandomSource
{
public:
    // A whole number in [low, high], both inclusive; low when high < low.
    static int bounded(int low, int high);

    // Restarts the sequence from the given seed.
    static void seed(quint32 value);
    // Back to a seed from the system's entropy source.
    static void reseedFromSystem();
};
