#include "info/infoscreens.h"

#include "info/blog/blogviewcontroller.h"
#include "info/etcapp/etcappviewcontroller.h"
#include "info/help/helpviewcon.h"
#include "info/licence/licenceviewcontroller.h"
#include "info/moreapps/ftmoreapps.h"
#include "info/recommended/osusumeapptableviewcontroller.h"
#include "info/review/onegaiviewcontroller.h"
#include "info/web/webengineavailability.h"
#include "info/web/webengineglcontext.h"
#include "info/web/webunavailableview.h"

#include "info/review/appreview.h"

#include "core/settings/infoendpoints.h"

namespace InfoScreens {

QWidget *makeHelp()
{
    if (!WebEngineAvailability::canRunHere())
        return new WebUnavailableView(QStringLiteral("HELP"));
    WebEngineGlContext::ensureMade();
    return new HelpViewCon;
}

QWidget *makeRecommendedSettingsBlog(const QString &title)
{
    const std::optional<QUrl> page = InfoEndpoints::address(InfoEndpoints::Address::BlogSettingsPage);
    if (!page) {
        InfoEndpoints::reportOffline();
        return nullptr;
    }
    if (!WebEngineAvailability::canRunHere())
        return new WebUnavailableView(title);
    WebEngineGlContext::ensureMade();
    auto *blog = new BlogViewController;
    blog->setWindowTitle(title);
    blog->setTargetURL(*page);
    return blog;
}

QWidget *makeLicence()
{
    return new LicenceViewController;
}

QWidget *makeOnegai()
{
    return new OnegaiViewController;
}

QWidget *makeOsusumeApps()
{
    return new OsusumeAppTableViewController;
}

QWidget *makeEtcApps()
{
    return new EtcAppViewController;
}

void presentMoreApps(QWidget *presenting)
{
    const QString developer = InfoEndpoints::text(InfoEndpoints::Text::StoreDeveloperId);
    if (developer.isEmpty()) {
        InfoEndpoints::reportOffline();
        return;
    }
    FTMoreApps::sharedManager().presentMoreAppsInViewController(presenting, developer, 2);
}

void doReview()
{
    AppReview::doReview();
}

} // namespace InfoScreens
