#include "info/net/remoteimages.h"

#include "toolkit/controls/imageview.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>

#include "core/foundation/mainthread.h"

namespace {

// The address an image view waits for, on the view itself.
constexpr const char *kWantedProperty = "plovikRemoteImageUrl";

QCache<QString, QImage> &memoryCache()
{
    static QCache<QString, QImage> cache(RemoteImages::kMemoryCacheBytes);
    return cache;
}

} // namespace

RemoteImages::RemoteImages(QObject *parent) : QObject(parent), m_network(this) {}

QImage RemoteImages::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Without a stated size, or past the limit, nothing is decoded.
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return {};
    return image;
}

void RemoteImages::download(const QUrl &url, std::function<void(const QImage &)> done)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const QImage *cached = memoryCache().object(key)) {
        QPointer<RemoteImages> self = this;
        MainThread::later([self, done = std::move(done), image = *cached] {
            if (self)
                done(image);
        });
        return;
    }
    m_network.get(
        url, InfoNetwork::kImageCap,
        [done = std::move(done), key](const FetchReply &reply) {
            QImage image = reply.isSuccess() ? decode(reply.body) : QImage();
            if (!image.isNull())
                memoryCache().insert(key, new QImage(image), int(std::min<qsizetype>(image.sizeInBytes(), INT_MAX)));
            done(image);
        },
        true);
}

void RemoteImages::setImage(ImageView *view, const QUrl &url, std::function<void(const QImage &)> loaded)
{
    if (!view)
        return;
    view->setProperty(kWantedProperty, url);
    view->setImage(QImage());
    if (!url.isValid())
        return;
    QPointer<ImageView> target = view;
    download(url, [target, url, loaded = std::move(loaded)](const QImage &image) {
        if (loaded)
            loaded(image);
        if (!target || target->property(kWantedProperty).toUrl() != url)
            return;
        target->setProperty(kWantedProperty, QVariant());
        target->setImage(image);
    });
}

void RemoteImages::abortAll()
{
    m_network.abortAll();
}

void RemoteImages::clearMemoryCache()
{
    memoryCache().clear();
}
