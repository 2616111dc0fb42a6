#include "core/interfaces/urlopening.h"

#include "core/foundation/installedinstance.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/coreshell.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrlOpening, "plovik.urlopening")

namespace {

class LoggingRoute final : public UrlOpening
{
public:
    bool openURL(const QUrl &url) override
    {
        qCWarning(lcUrlOpening) << "not opened (no route):" << url.toDisplayString();
        return false;
    }
};

InstalledInstance<UrlOpening> &slot()
{
    static InstalledInstance<UrlOpening> s;
    return s;
}

} // namespace

bool UrlOpening::canOpenURL(const QUrl &) const
{
    return false;
}

void UrlOpening::install(std::shared_ptr<UrlOpening> route)
{
    slot().install(std::move(route));
}

std::shared_ptr<UrlOpening> UrlOpening::current()
{
    return slot().current<LoggingRoute>();
}

bool UrlOpening::openInApplication(const QUrl &url, const QString &applicationName)
{
    if (current()->openURLSilently(url))
        return true;
    tellNotOpened(applicationName);
    return false;
}

void UrlOpening::tellNotOpened(const QString &name)
{
    CoreShell::current()->showAlert(QStringLiteral("ERROR"), L(QStringLiteral("A_is_not_installed.")).arg(name),
                                    QStringLiteral("OK"));
}
