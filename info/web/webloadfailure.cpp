#include "info/web/webloadfailure.h"

#include "core/foundation/localizer.h"

namespace WebLoadFailure {

Kind kindOf(int engineErrorCode)
{
    switch (engineErrorCode) {
    case -3: // aborted
        return Kind::Cancelled;
    case -102: // connection refused
        return Kind::Refused;
    case -105: // name not resolved
    case -137: // name resolution failed
        return Kind::NameNotFound;
    case -7:   // timed out
    case -118: // connection timed out
        return Kind::TimedOut;
    case -311: // unsafe redirect
        return Kind::UnsafeRedirect;
    case -8:   // file too big
    case -325: // response headers too big
        return Kind::TooLarge;
    default:
        return Kind::Other;
    }
}

QString toastFor(Kind kind)
{
    switch (kind) {
    case Kind::Cancelled:
        return {};
    case Kind::Refused:
        return L(QStringLiteral("INFO_CONNECTION_REFUSED"));
    case Kind::NameNotFound:
        return L(QStringLiteral("INFO_NAME_NOT_FOUND"));
    case Kind::TimedOut:
        return L(QStringLiteral("INFO_TIMED_OUT"));
    case Kind::UnsafeRedirect:
        return L(QStringLiteral("INFO_REFUSED_ADDRESS"));
    case Kind::TooLarge:
        return L(QStringLiteral("INFO_TOO_LARGE"));
    case Kind::Other:
        break;
    }
    return L(QStringLiteral("INFO_PAGE_NOT_LOADED"));
}

} // namespace WebLoadFailure
