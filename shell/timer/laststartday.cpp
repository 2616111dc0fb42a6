#include "shell/timer/laststartday.h"

#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "core/settings/userdefmanager.h"

namespace {

QString lastStartKey(const UserDefManager &settings)
{
    return settings.isBackFetch() ? QStringLiteral("USERDEF_LASTSTART_BF") : QStringLiteral("USERDEF_LASTSTART");
}

} // namespace

bool LastStartDay::isDiffLastStart()
{
    const auto settings = UserDefManager::sharedManager();
    const QString stored = settings->stringForKey(lastStartKey(*settings));
    return stored.isNull() || stored != CommonDateFormTools::getBaseDateFormat(Clock::now());
}

void LastStartDay::setLastStart()
{
    const auto settings = UserDefManager::sharedManager();
    settings->setString(CommonDateFormTools::getBaseDateFormat(Clock::now()), lastStartKey(*settings));
}
