#pragma once

#include <QString>

// The application's badge, as a day list sets it; 0 hides it. The window
// answers it. Main thread only.
class AppBadge
{
public:
    virtual ~AppBadge() = default;

    virtual void setApplicationIconBadgeNumber(int number) = 0;
};

// The read-out of a day list. Main thread only.
class ReadOut
{
public:
    virtual ~ReadOut() = default;

    // Speaks the text only when a read-out was asked for.
    virtual void speechWithStr(const QString &text) = 0;
};
