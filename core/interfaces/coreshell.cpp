#include "core/interfaces/coreshell.h"

#include <QLoggingCategory>

#include <mutex>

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

struct Slot
{
    std::mutex mutex;
    std::shared_ptr<CoreShell> shell;
};

Slot &slot()
{
    static Slot s;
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
    std::lock_guard lock(slot().mutex);
    slot().shell = std::move(shell);
}

std::shared_ptr<CoreShell> CoreShell::current()
{
    std::lock_guard lock(slot().mutex);
    if (!slot().shell)
        slot().shell = std::make_shared<LoggingShell>();
    return slot().shell;
}
