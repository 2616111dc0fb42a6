#include "core/interfaces/propertylistcodec.h"

#include <mutex>

namespace {

struct Slot
{
    std::mutex mutex;
    std::shared_ptr<const PropertyListCodec> codec;
};

Slot &slot()
{
    static Slot s;
    return s;
}

} // namespace

void PropertyListCodec::install(std::shared_ptr<const PropertyListCodec> codec)
{
    std::lock_guard lock(slot().mutex);
    slot().codec = std::move(codec);
}

std::shared_ptr<const PropertyListCodec> PropertyListCodec::installed()
{
    std::lock_guard lock(slot().mutex);
    return slot().codec;
}
