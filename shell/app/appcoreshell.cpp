#include "shell/app/appcoreshell.h"

#include "core/foundation/mainthread.h"
#include "shell/app/plovikappdelegate.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/refreshmachinery.h"
#include "toolkit/util/util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppShell, "plovik.shell")

void AppCoreShell::onMain(std::function<void(PlovikAppDelegate &)> fn, const QString &what)
{
    QPointer<PlovikAppDelegate> delegate = m_delegate;
    MainThread::later([delegate, fn = std::move(fn), what] {
        if (delegate)
            fn(*delegate);
        else
            qCInfo(lcAppShell).noquote() << "no application for:" << what;
    });
}

void AppCoreShell::alertMsg(const QString &message)
{
    qCInfo(lcAppShell).noquote() << "info:" << message;
    if (m_delegate)
        Util().alertMsg(message);
}

void AppCoreShell::refreshOrder(int dayOffset)
{
    onMain([dayOffset](PlovikAppDelegate &delegate) { delegate.machinery().refreshOrder(dayOffset); },
           QStringLiteral("refresh order %1").arg(dayOffset));
}

void AppCoreShell::showAlert(const QString &title, const QString &message, const QString &button)
{
    qCWarning(lcAppShell).noquote() << title << message;
    onMain([title, message, button](PlovikAppDelegate &delegate) { delegate.showAlert(title, message, button); },
           title);
}

bool AppCoreShell::showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                          std::function<void()> answered)
{
    qCWarning(lcAppShell).noquote() << title << message;
    bool shown = false;
    QPointer<PlovikAppDelegate> delegate = m_delegate;
    MainThread::runBlocking([&] {
        if (!delegate)
            return;
        delegate->showAlert(title, message, button, std::move(answered));
        shown = true;
    });
    return shown;
}

void AppCoreShell::setReloadFlgOffset(int dayOffset)
{
    onMain([dayOffset](PlovikAppDelegate &delegate) { delegate.dayListsAtOnce().setReloadFlgOffset(dayOffset); },
           QStringLiteral("reload flag %1").arg(dayOffset));
}
