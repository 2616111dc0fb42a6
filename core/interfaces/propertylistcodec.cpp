#include "core/interfaces/propertylistcodec.h"

#include "core/foundation/installedinstance.h"

namespace {

InstalledInstance<const PropertyListCodec> &slot()
{
    static InstalledInstance<const PropertyListCodec> s;
    return s;
}

} // namespace

void PropertyListCodec::install(std::shared_ptr<const PropertyListCodec> codec)
{
    slot().install(std::move(codec));
}

std::shared_ptr<const PropertyListCodec> PropertyListCodec::installed()
{
    return slot().installed();
}
