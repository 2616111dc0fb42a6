#include "editing/contacts/contactaccess.h"

#include "core/foundation/localizer.h"
#include "core/interfaces/contactbook.h"
#include "core/settings/userdefmanager.h"
#include "toolkit/sheets/alertpresenter.h"

namespace {

// 1: the user allowed reading the contacts, 2: refused; absent: not asked.
const QString kConsentKey = QStringLiteral("USERDEF_CONTACTS_CONSENT");
constexpr int kAllowed = 1;
constexpr int kRefused = 2;

// The question on screen, if any.
QPointer<QWidget> &askingHost()
{
    static QPointer<QWidget> host;
    return host;
}

bool &asking()
{
    static bool flag = false;
    return flag;
}

} // namespace

ContactAccess::Status ContactAccess::authorizationStatus()
{
    switch (UserDefManager::sharedManager()->integerForKey(kConsentKey)) {
    case kAllowed:
        return ContactBook::current()->isReadable() ? Status::Authorized : Status::Restricted;
    case kRefused:
        return Status::Denied;
    default:
        return Status::NotDetermined;
    }
}

bool ContactAccess::isAsking()
{
    // A question whose host went never gets its answer.
    return asking() && askingHost();
}

void ContactAccess::requestAccess(QWidget *host)
{
    if (isAsking() || !host)
        return;
    const auto answer = [](int value) {
        asking() = false;
        UserDefManager::sharedManager()->setInteger(value, kConsentKey);
    };
    AlertRequest request;
    request.kind = AlertRequest::Kind::Alert;
    request.title = L(QStringLiteral("CONTACTS_ACCESS_TITLE"));
    request.message = L(QStringLiteral("CONTACTS_ACCESS_MESSAGE"));
    request.actions = {{L(QStringLiteral("CONTACTS_ACCESS_DENY")), AlertAction::Style::Cancel, [answer] { answer(kRefused); }},
                       {L(QStringLiteral("CONTACTS_ACCESS_ALLOW")), AlertAction::Style::Default, [answer] { answer(kAllowed); }}};
    asking() = true;
    askingHost() = host;
    AlertPresenter::current().present(host, request);
}
