#pragma once

#include <QString>

// The device's model identifier and a readable name for it.
class DeviceNames
{
public:
    // The kernel's machine identifier (uname), for example "x86_64".
    static QString platformName();
    // The readable name of platformName().
    static QString platformString();

    // The readable name of an identifier: the table's name, "Simulator" for
    // "i386" and "x86_64", otherwise the identifier unchanged.
    static QString platformStringFor(const QString &identifier);
    // Shadows for phones of model 5 and later and tablets of model 4 and
    // later, read from the one digit after the family name.
    static bool isShadowAvailableFor(const QString &identifier);
    // Whether this machine is taken to draw shadows smoothly.
    static bool isShadowAvailable();
};
