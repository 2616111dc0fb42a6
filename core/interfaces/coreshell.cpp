#include "core/interfaces/coreshell.h"

#include "core/foundation/installedinstance.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCoreShell, "plovik.coreshell")

namespace {

class LoggingShell final : public CoreShell
{
public:
    void alertMsg(const QString &message) override
    {
        qCInfo(lcCoreShell) << "banner (no shell):" << message;
    }
    void refreshOrder(int dayOffset) override
    {
        qCInfo(lcCoreShell) << "refresh order (no shell):" << dayOffset;
    }
};

InstalledInstance<CoreShell> &slot()
{
    static InstalledInstance<CoreShell> s;
    return s;
}

} // namespace

void CoreShell::showAlert(const QString &title, const QString &message, const QString &button)
{
    Q_UNUSED(button)
    qCWarning(lcCoreShell) << "alert (no shell):" << title << message;
}

bool CoreShell::showAlertUntilAnswered(const QString &title, const QString &message, const QString &button,
                                       std::function<void()> answered)
{
    Q_UNUSED(answered)
    showAlert(title, message, button);
    return false;
}

void CoreShell::setReloadFlgOffset(int dayOffset)
{
    qCInfo(lcCoreShell) << "reload flag (no shell):" << dayOffset;
}

void CoreShell::install(std::shared_ptr<CoreShell> shell)
{
    slot().install(std::move(shell));
}

std::shared_ptr<CoreShell> CoreShell::current()
{
    return slot().current<LoggingShell>();
}
