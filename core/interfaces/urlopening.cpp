#include "core/interfaces/urlopening.h"

#include <QLoggingCategory>

#include <mutex>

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

struct Slot
{
    std::mutex mutex;
    std::shared_ptr<UrlOpening> route;
};

Slot &slot()
{
    static Slot s;
    return s;
}

} // namespace

bool UrlOpening::canOpenURL(const QUrl &) const
{
    return false;
}

void UrlOpening::install(std::shared_ptr<UrlOpening> route)
{
    std::lock_guard lock(slot().mutex);
    slot().route = std::move(route);
}

std::shared_ptr<UrlOpening> UrlOpening::current()
{
    std::lock_guard lock(slot().mutex);
    if (!slot().route)
        slot().route = std::make_shared<LoggingRoute>();
    return slot().route;
}
