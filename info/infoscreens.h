#pragma once

class QString;
class QWidget;

// The information screens as the settings screen opens them, made for the
// shell (the settings layer cannot reach this library). A screen that
// needs an outside service which has no address shows the offline toast
// instead, and its maker answers nullptr. Where the web engine cannot run,
// the web screens are a page that says so (WebUnavailableView).
namespace InfoScreens {

// The help page; to push.
QWidget *makeHelp();
// The blog entry of recommended settings, under the row's title; to push.
QWidget *makeRecommendedSettingsBlog(const QString &title);
// The acknowledgements; to push.
QWidget *makeLicence();
// The author's request; to present.
QWidget *makeOnegai();
// The recommended-apps list and the other-apps page (no opener in the
// application); to present.
QWidget *makeOsusumeApps();
QWidget *makeEtcApps();
// The more-apps list over the presenting screen: the maker's applications,
// with screenshots.
void presentMoreApps(QWidget *presenting);
// Sends the user to the store's review page.
void doReview();

} // namespace InfoScreens
