#include "toolkit/util/util.h"

#include "toolkit/overlays/noticestrip.h"
#include "toolkit/overlays/rnnotificationview.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/settings/userdefmanager.h"

namespace {

bool infoHidden()
{
    return UserDefManager::sharedManager()->userDefault()->integerForKey(QString::fromLatin1(Util::kHiddenInfoKey))
           != 0;
}

} // namespace

void Util::alertMsg(const QString &text) const
{
    if (infoHidden())
        return;
    MainThread::runBlocking([this, text] { alertMsgExec(text); });
}

void Util::alertMsgOnPage(QWidget *page, const QString &text) const
{
    if (infoHidden())
        return;
    if (!NoticeStrip::attachTo(page, L(QStringLiteral("info")), text))
        alertMsgExec(text);
}

void Util::alertMsgExec(const QString &text) const
{
    RNNotificationView::showWithImage({}, L(QStringLiteral("info")), text, 10.0, QSize(0, 0), [] {});
}
