#pragma once

#include "core/foundation/postnames.h"
#include "core/settings/keyvaluestore.h"
#include "core/settings/valueshape.h"

#include <memory>

// The cloud key-value store: values shared by the user's devices.
class UtilIcloudStore
{
public:
    // Posted on the main thread when another device changed the store;
    // userInfo "changedKeys" lists the keys that changed.
    static inline const QString &kDidChangeExternallyNotification = PostNames::NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY;

    // The store after asking it to synchronise; nullptr when there is none or
    // the synchronisation failed (its folder is not usable).
    static std::shared_ptr<KeyValueStore> iCloudStore();

    // The keys the application reads there, with their shapes.
    static const QHash<QString, ValueShape> &expectedShapes();
};
