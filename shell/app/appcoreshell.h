#pragma once

#include "core/interfaces/coreshell.h"

#include <QPointer>

class PlovikAppDelegate;

// What the data core asks of the shell, answered by the application
// delegate on the main thread. Requests may come from any thread; they are
// passed to the main thread without waiting. Once the delegate is gone they
// are only logged.
class AppCoreShell : public CoreShell
{
public:
    void setDelegate(PlovikAppDelegate *delegate) { m_delegate = delegate; }

    // Banners are shown as toasts until the banner view exists.
    void alertMsg(const QString &message) override;
    void refreshOrder(int dayOffset) override;
    void showAlert(const QString &title, const QString &message, const QString &button) override;
    void setReloadFlgOffset(int dayOffset) override;

private:
    void onMain(std::function<void(PlovikAppDelegate &)> fn, const QString &what);

    QPointer<PlovikAppDelegate> m_delegate;
};
