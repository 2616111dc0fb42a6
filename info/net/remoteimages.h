#pragma once

#include "info/net/infonetwork.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <functional>

class ImageView;

// Images from the outside services: downloaded through InfoNetwork (at most
// kImageCap bytes), decoded only when their stated size is within
// kMaxSide pixels a side, and kept decoded in a process-wide memory cache
// by address. Main thread only.
class RemoteImages : public QObject
{
public:
    static constexpr int kMaxSide = 4096;
    static constexpr int kMemoryCacheBytes = 32 << 20;

    explicit RemoteImages(QObject *parent = nullptr);

    // The image in bytes; a null image for anything that is no image of an
    // allowed size.
    static QImage decode(const QByteArray &bytes);

    // done gets the image, or a null image when none came; later, on the
    // main thread, unless this object is gone or abortAll() ran first.
    void download(const QUrl &url, std::function<void(const QImage &)> done);
    // Shows the image at url in view once it is at hand; a later request for
    // the same view replaces this one. An invalid url clears the view.
    // loaded, when given, gets what came (a null image for nothing) even when
    // the view asked for another image meanwhile.
    void setImage(ImageView *view, const QUrl &url, std::function<void(const QImage &)> loaded = {});

    void abortAll();
    int pendingCount() const { return m_network.pendingCount(); }

    // The memory cache of every instance; tests start afresh.
    static void clearMemoryCache();

private:
    InfoNetwork m_network;
};
