#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class CoreShell;
class DesktopNotificationCenter;

// The stand-ins the running application uses, installed in one fixed order
// on the main thread, and the shared instances made there after them; the
// end undoes it in reverse. One per process, made before the application
// delegate and ended after it.
//
//   settings as files, property lists through libplist, the calendar store
//   on folders of .ics files (the local folder and those named in
//   PLOVIK_CALENDAR_FOLDERS), reminders through the desktop's notification
//   server, the shell, the background-fetch state; then the app-group store,
//   the settings store, the calendar-store wrapper and the reminders' actions.
class ApplicationEnvironment
{
public:
    // Colon-separated absolute folders of calendars (for example those a
    // CalDAV sync tool keeps), used beside the application's own.
    static constexpr const char *kCalendarFoldersVariable = "PLOVIK_CALENDAR_FOLDERS";

    ApplicationEnvironment(std::shared_ptr<CoreShell> shell, std::function<bool()> backFetchSource);
    ~ApplicationEnvironment();
    ApplicationEnvironment(const ApplicationEnvironment &) = delete;
    ApplicationEnvironment &operator=(const ApplicationEnvironment &) = delete;

    DesktopNotificationCenter &notificationCenter() { return *m_notificationCenter; }

    // The store's roots: the local folder first, then the absolute folders of
    // the variable's value that exist.
    static QStringList calendarRoots(const QString &variableValue);

private:
    std::shared_ptr<DesktopNotificationCenter> m_notificationCenter;
};
