#include "settings/tab/supportmail.h"

#include "core/foundation/postnames.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "toolkit/util/devicenames.h"

#include <QFile>
#include <QSysInfo>
#include <QUrlQuery>
#include <QUuid>

namespace {

constexpr qint64 kModelReadLimit = 128;

const QString kSubjectFormat = QStringLiteral("PLOVIK DERUR　問い合わせメール ([%1(%2)],%3,%4,Follow-Up:%5)");
const QString kBody = QStringLiteral("【お問い合わせ内容を記載ください】\n");
// Replies that do not arrive are mostly stopped by the receiver's filters.
const QString kFilterToast = QStringLiteral(
    "返信が届かない場合があります。携帯キャリアのメールをお使いの方は特に、サポートアドレスのメールサービスからの"
    "メールを受け取れるよう、ドメイン指定受信・迷惑メールフィルタの設定をご確認ください。");

} // namespace

QString SupportMail::subject(const DeviceFacts &facts, const QString &uuid)
{
    return kSubjectFormat.arg(facts.model, facts.platformName, facts.systemVersion, facts.buildNumber, uuid);
}

QString SupportMail::body()
{
    return kBody;
}

std::optional<QUrl> SupportMail::url(const QString &recipient, const DeviceFacts &facts, const QString &uuid)
{
    if (recipient.isEmpty())
        return std::nullopt;
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(recipient);
    QUrlQuery query;
    // Delimiters and non-ASCII text inside the values are percent-encoded.
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject(facts, uuid))));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body())));
    mail.setQuery(query);
    return mail;
}

QString SupportMail::firmwareModel(const QString &dmiFile)
{
    QFile file(dmiFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString model = QString::fromUtf8(file.read(kModelReadLimit)).simplified();
    model.removeIf([](QChar c) { return !c.isPrint(); });
    return model;
}

SupportMail::DeviceFacts SupportMail::thisDevice()
{
    DeviceFacts facts;
    facts.model = firmwareModel();
    if (facts.model.isEmpty())
        facts.model = QSysInfo::productType();
    facts.platformName = DeviceNames::platformString();
    facts.systemVersion = QSysInfo::productVersion();
    facts.buildNumber = QStringLiteral(PLOVIK_BUILD_NUMBER);
    return facts;
}

void SupportMail::send()
{
    PostNames::postToast(kFilterToast);
    const std::optional<QUrl> mail =
        url(InfoEndpoints::text(InfoEndpoints::Text::SupportMail), thisDevice(), getUUID());
    if (!mail) {
        InfoEndpoints::reportOffline();
        return;
    }
    if (UrlOpening::canOpen(*mail))
        UrlOpening::open(*mail);
}

QString SupportMail::getUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
