#pragma once

#include "core/interfaces/coreshell.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <optional>

class DayListsAtOnce;
class RefreshMachinery;

// What the data core asks of the shell, answered on the main thread by the
// parts of the running application: banners, alerts over its window, refresh
// orders and reload marks. Requests may come from any thread; all but the
// banner and the alert that must be answered are passed to the main thread
// without waiting. Before the parts are attached and once they are detached
// the requests are only logged.
class AppCoreShell : public CoreShell, public std::enable_shared_from_this<AppCoreShell>
{
public:
    struct Answerers
    {
        RefreshMachinery &machinery;
        DayListsAtOnce &lists;
        // Alerts are shown over it.
        QWidget &window;
    };

    // Main thread; detach() before the parts go.
    void attach(const Answerers &answerers);
    void detach();

    void alertMsg(const QString &message) override;
    void refreshOrder(int dayOffset) override;
    void showAlert(const QString &title, const QString &message, const QString &button) override;
    bool showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                std::function<void()> answered) override;
    void setReloadFlgOffset(int dayOffset) override;

private:
    // The parts while attached and their window is there; main thread.
    const Answerers *answerers() const;
    void onMain(std::function<void(const Answerers &)> fn, const QString &what);

    std::optional<Answerers> m_answerers;
    QPointer<QWidget> m_window;
    std::atomic_bool m_attached{false};
};
