#pragma once

#include <QPointer>
#include <QWidget>

// Whether the application may read the user's address books. Not determined
// until the user answered a one-time question (kept in the settings);
// restricted while the books cannot be read; otherwise as answered. Main
// thread only.
class ContactAccess
{
public:
    enum class Status { NotDetermined, Restricted, Denied, Authorized };

    static Status authorizationStatus();

    // Asks the one-time question over host (once at a time); the answer is
    // kept and nothing else follows from it: the user starts again.
    static void requestAccess(QWidget *host);
    // Whether the question is on screen now.
    static bool isAsking();
};
