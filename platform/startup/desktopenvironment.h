#pragma once

#include "core/startup/coreenvironment.h"

// The desktop's stand-ins for the application: settings as files, property
// lists through libplist, the calendar store on folders of .ics files,
// reminders through the desktop's notification server, and address books as
// folders of vCard files. Clock, random source
// and languages stay the system's; the shell adds its own part (itself, the
// background-fetch state, the layers above) before starting the environment.
// Main thread only: the notification centre lives there.
class DesktopEnvironment
{
public:
    static CoreStandIns standIns();
};
