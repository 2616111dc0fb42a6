#include "shell/app/appcoreshell.h"

#include "core/foundation/mainthread.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/refreshmachinery.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/util/util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppShell, "plovik.shell")

namespace {

// An alert with one button over the window, without waiting for it;
// answered runs when the button is pressed.
void presentAlert(QWidget &window, const QString &title, const QString &message, const QString &button,
                  std::function<void()> answered = {})
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::Alert;
    request.title = title;
    request.message = message;
    request.actions = {{button, AlertAction::Style::Cancel, std::move(answered)}};
    AlertPresenter::current().present(&window, request);
}

} // namespace

void AppCoreShell::attach(const Answerers &answerers)
{
    m_answerers.emplace(answerers);
    m_window = &answerers.window;
    m_attached = true;
}

void AppCoreShell::detach()
{
    m_attached = false;
    m_answerers.reset();
    m_window = nullptr;
}

const AppCoreShell::Answerers *AppCoreShell::answerers() const
{
    return m_answerers && m_window ? &*m_answerers : nullptr;
}

void AppCoreShell::onMain(std::function<void(const Answerers &)> fn, const QString &what)
{
    MainThread::later([self = weak_from_this(), fn = std::move(fn), what] {
        const auto shell = self.lock();
        if (const Answerers *answerers = shell ? shell->answerers() : nullptr)
            fn(*answerers);
        else
            qCInfo(lcAppShell).noquote() << "no application for:" << what;
    });
}

void AppCoreShell::alertMsg(const QString &message)
{
    qCInfo(lcAppShell).noquote() << "info:" << message;
    if (m_attached)
        Util().alertMsg(message);
}

void AppCoreShell::refreshOrder(int dayOffset)
{
    onMain([dayOffset](const Answerers &parts) { parts.machinery.refreshOrder(dayOffset); },
           QStringLiteral("refresh order %1").arg(dayOffset));
}

void AppCoreShell::showAlert(const QString &title, const QString &message, const QString &button)
{
    qCWarning(lcAppShell).noquote() << title << message;
    onMain([title, message, button](const Answerers &parts) { presentAlert(parts.window, title, message, button); },
           title);
}

bool AppCoreShell::showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                          std::function<void()> answered)
{
    qCWarning(lcAppShell).noquote() << title << message;
    bool shown = false;
    MainThread::runBlocking([&] {
        const Answerers *parts = answerers();
        if (!parts)
            return;
        presentAlert(parts->window, title, message, button, std::move(answered));
        shown = true;
    });
    return shown;
}

void AppCoreShell::setReloadFlgOffset(int dayOffset)
{
    onMain([dayOffset](const Answerers &parts) { parts.lists.setReloadFlgOffset(dayOffset); },
           QStringLiteral("reload flag %1").arg(dayOffset));
}
