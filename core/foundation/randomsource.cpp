#include "core/foundation/randomsource.h"

#include <QRandomGenerator>

#include <mutex>

namespace {

struct Source
{
    std::mutex mutex;
    QRandomGenerator generator{QRandomGenerator::system()->generate()};
};

Source &source()
{
    static Source s;
    return s;
}

} // namespace

int RandomSource::bounded(int low, int high)
{
    if (high <= low)
        return low;
    std::lock_guard lock(source().mutex);
    return low + int(source().generator.bounded(quint32(high - low) + 1));
}

void RandomSource::seed(quint32 value)
{
    std::lock_guard lock(source().mutex);
    source().generator.seed(value);
}

void RandomSource::reseedFromSystem()
{
    seed(QRandomGenerator::system()->generate());
}
