#pragma once

#include "core/interfaces/coreshell.h"

#include <QPointer>

class PlovikAppDelegate;

// What the data core asks of the shell, answered by the application
// delegate on the main thread: banners, alerts over its window, refresh
// orders and reload marks. Requests may come from any thread; all but the
// banner and the alert that must be answered are passed to the main thread
// without waiting. Once the delegate is gone they are only logged.
class AppCoreShell : public CoreShell
{
public:
    void setDelegate(PlovikAppDelegate *delegate) { m_delegate = delegate; }

    void alertMsg(const QString &message) override;
    void refreshOrder(int dayOffset) override;
    void showAlert(const QString &title, const QString &message, const QString &button) override;
    bool showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                std::function<void()> answered) override;
    void setReloadFlgOffset(int dayOffset) override;

private:
    void onMain(std::function<void(PlovikAppDelegate &)> fn, const QString &what);

    QPointer<PlovikAppDelegate> m_delegate;
};
