#pragma once

#include "core/startup/coreenvironment.h"

#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// What the running application starts on: the desktop's stand-ins, the
// calendar store over the local folder and those the user names, the shell
// itself with the background-fetch state, and the widget layer's slots (the
// banners' window). Made on the main thread before the start-up object.
class AppStandIns
{
public:
    // Colon-separated absolute folders of calendars (for example those a
    // CalDAV sync tool keeps), used beside the application's own.
    static constexpr const char *kCalendarFoldersVariable = "PLOVIK_CALENDAR_FOLDERS";

    // bannerWindow: the window banners hang from; it may answer nullptr
    // while there is none.
    static CoreStandIns make(std::shared_ptr<CoreShell> shell, std::function<bool()> backFetchSource,
                             std::function<QWidget *()> bannerWindow);

    // The store's roots: the local folder first, then the absolute folders of
    // the variable's value that exist.
    static QStringList calendarRoots(const QString &variableValue);
};
