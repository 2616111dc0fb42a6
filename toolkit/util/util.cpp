#include "toolkit/util/util.h"

#include "toolkit/animation/viewlayer.h"
#include "toolkit/overlays/rnnotificationview.h"
#include "toolkit/util/devicenames.h"
#include "toolkit/util/textblock.h"

#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/userdefmanager.h"

#include <QApplication>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QUuid>
#include <QWidget>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QWidget *keyWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window)
            return w;
    return nullptr;
}

} // namespace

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

QString Util::getUUID() const
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool Util::isShadowAvailable() const
{
    return DeviceNames::isShadowAvailableFor(DeviceNames::platformName());
}

QImage Util::screenshot() const
{
    QWidget *window = keyWindow();
    if (!window)
        return {};
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    window->render(&image);
    return image;
}

QSizeF Util::sizewithFont(const QFont &font, const QString &text, const QSizeF &size) const
{
    return TextBlock(text, font, size.width()).size(size.height());
}

void Util::stopAllAnimationsWithView(QWidget *view) const
{
    if (!view)
        return;
    if (ViewLayer *layer = ViewLayer::existing(view))
        layer->removeAllAnimations();
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (ViewLayer *layer = ViewLayer::existing(child))
            layer->removeAllAnimations();
}

std::optional<QString> Util::decodeUrlStr(const QString &text) const
{
    const QByteArray in = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            bytes.append(in[i]);
            continue;
        }
        if (i + 2 >= in.size())
            return std::nullopt;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}

void Util::doReview() const
{
    performBlock([] { Util().doReview2(); }, kReviewDelaySeconds);
}

bool Util::doReview2() const
{
    const std::optional<QUrl> page = reviewPageUrl();
    if (!page) {
        InfoEndpoints::reportOffline();
        return false;
    }
    if (!UrlOpening::open(*page))
        return false;
    // Any fixed text: only its presence counts.
    UserDefManager::sharedManager()->setString(QStringLiteral("reviewed"), QString::fromLatin1(kReviewedKey));
    return true;
}

bool Util::isReviewed() const
{
    return !UserDefManager::sharedManager()->stringForKey(QString::fromLatin1(kReviewedKey)).isNull();
}

std::optional<QUrl> Util::reviewPageUrl()
{
    const QString product = InfoEndpoints::text(InfoEndpoints::Text::StoreProductId);
    if (product.isEmpty())
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("l"), QStringLiteral("ja"));
    query.addQueryItem(QStringLiteral("ls"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("mt"), QStringLiteral("8"));
    return InfoEndpoints::address(InfoEndpoints::Address::StoreWeb, QStringLiteral("/us/app/plovik-derur/id") + product,
                                  query);
}
