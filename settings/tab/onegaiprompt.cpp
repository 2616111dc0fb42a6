#include "settings/tab/onegaiprompt.h"

#include "core/foundation/commonlangtools.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "toolkit/style/styleinputs.h"

namespace {

// Where the sheet hangs on a tablet.
const QRect kTabletAnchor(100, 100, 20, 20);

std::function<void()> storeCount(qint64 count)
{
    return [count] { UserDefManager::sharedManager()->setInteger(count, SettingsKeys::keyOnegaiStrCnt); };
}

} // namespace

namespace OnegaiPrompt {

bool isDue()
{
    return CommonLangTools::isJa()
           && UserDefManager::sharedManager()->integerForKey(SettingsKeys::keyOnegaiStrCnt) >= kShowFrom;
}

AlertRequest request(QWidget *anchor, std::function<void()> show)
{
    AlertRequest sheet;
    sheet.kind = AlertRequest::Kind::ActionSheet;
    sheet.title = QStringLiteral("「作者からのお願い」を\n表示してもよろしいですか？");
    sheet.actions = {
        {QStringLiteral("😊表示する"), AlertAction::Style::Default, std::move(show)},
        {QStringLiteral("📆あとで見る"), AlertAction::Style::Default, storeCount(kLater)},
        {QStringLiteral("😰見たくない"), AlertAction::Style::Default, storeCount(kNever)},
        {QStringLiteral("今は閉じる"), AlertAction::Style::Cancel, storeCount(kCloseNow)},
    };
    sheet.sourceView = anchor;
    sheet.sourceRect = StyleInputs::isPad() ? kTabletAnchor : QRect(anchor->rect().center(), QSize(1, 1));
    return sheet;
}

} // namespace OnegaiPrompt
