#pragma once

// The one rotation rule of every screen: only a tablet turns, and then into
// portrait and both landscapes, never upside down.
class Autorotate
{
public:
    enum InterfaceOrientationMask {
        Portrait = 1 << 1,
        PortraitUpsideDown = 1 << 2,
        LandscapeRight = 1 << 3,
        LandscapeLeft = 1 << 4,
    };

    static bool shouldAutorotate();
    // Portrait | LandscapeRight | LandscapeLeft (26).
    static int supportedInterfaceOrientations();
};
