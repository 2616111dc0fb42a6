#include "toolkit/util/util.h"

#include "toolkit/overlays/rnnotificationview.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/settings/userdefmanager.h"

void Util::alertMsg(const QString &text) const
{
    if (UserDefManager::sharedManager()->userDefault()->integerForKey(QString::fromLatin1(kHiddenInfoKey)) != 0)
        return;
    MainThread::runBlocking([this, text] { alertMsgExec(text); });
}

void Util::alertMsgExec(const QString &text) const
{
    RNNotificationView::showWithImage({}, L(QStringLiteral("info")), text, 10.0, QSize(0, 0), [] {});
}
