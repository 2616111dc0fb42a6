#include "core/interfaces/urlopening.h"

#include "core/foundation/installedinstance.h"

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
