#include "toolkit/util/util.h"

#include "toolkit/animation/viewlayer.h"
#include "toolkit/overlays/rnnotificationview.h"
#include "toolkit/util/devicenames.h"
#include "toolkit/util/textblock.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/settings/userdefmanager.h"

#include <QApplication>
#include <QStringDecoder>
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
