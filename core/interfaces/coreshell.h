#pragma once

#include <QString>

#include <functional>
#include <memory>

// What the data core asks of the application shell that toasts and
// notification posts do not cover. The shell installs its implementation at
// start; until then (and in tests without one) the requests are only logged.
class CoreShell
{
public:
    virtual ~CoreShell() = default;

    // A one-line banner message that needs no answer (any thread).
    virtual void alertMsg(const QString &message) = 0;
    // Reload the list dayOffset days from today after the loads already queued.
    virtual void refreshOrder(int dayOffset) = 0;
    // An alert with one button, shown without waiting for the button (any thread).
    virtual void showAlert(const QString &title, const QString &message, const QString &button);
    // An alert with one button that stays up until it is answered (any
    // thread): answered runs once, on the main thread, when the button is
    // pressed. Returns false when there is no window to show it in; answered
    // is then never called. The logging stand-in has no window.
    virtual bool showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                        std::function<void()> answered);
    // Mark the list dayOffset days from today for reload when it is next shown.
    virtual void setReloadFlgOffset(int dayOffset);

    static void install(std::shared_ptr<CoreShell> shell);
    // Never null: a logging stand-in when none is installed.
    static std::shared_ptr<CoreShell> current();
};
