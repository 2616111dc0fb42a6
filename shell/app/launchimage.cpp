#include "shell/app/launchimage.h"

#include "core/foundation/mainthread.h"
#include "toolkit/images/imagestore.h"

#include <QPointer>

#include <mutex>

struct LaunchImage::Shared
{
    // Written by the drawing thread, read on the main thread.
    std::mutex mutex;
    QImage image;
    bool drawn = false;
    // Main thread only.
    QPointer<QObject> context;
    std::function<void(const QImage &)> done;

    void deliver()
    {
        QImage ready;
        {
            std::lock_guard lock(mutex);
            if (!drawn)
                return;
            ready = image;
        }
        if (!done || !context)
            return;
        const auto receiver = std::move(done);
        done = nullptr;
        receiver(ready);
    }
};

LaunchImage::LaunchImage(QSize windowSize, qreal pixelRatio, Drawer drawer) : m_shared(std::make_shared<Shared>())
{
    m_thread = std::thread([shared = m_shared, drawer = std::move(drawer), windowSize, pixelRatio] {
        QImage image = drawer(windowSize, pixelRatio);
        {
            std::lock_guard lock(shared->mutex);
            shared->image = std::move(image);
            shared->drawn = true;
        }
        MainThread::later([weak = std::weak_ptr<Shared>(shared)] {
            if (const auto alive = weak.lock())
                alive->deliver();
        });
    });
}

LaunchImage::~LaunchImage()
{
    if (m_thread.joinable())
        m_thread.join();
}

void LaunchImage::whenDrawn(QObject *context, std::function<void(const QImage &)> done)
{
    m_shared->context = context;
    m_shared->done = std::move(done);
    m_shared->deliver();
}

QString LaunchImage::nameFor(QSize windowSize)
{
    return QString::fromLatin1(windowSize.width() > 320    ? "Default-ipad_splash.png"
                               : windowSize.height() > 480 ? "Default-568h@2x.png"
                                                           : "Default.png");
}

QImage LaunchImage::draw(QSize windowSize, qreal pixelRatio)
{
    // Read once and not kept: the picture serves one start.
    const QImage picture = ImageStore::sharedInstance().imageNamedUncached(nameFor(windowSize));
    if (picture.isNull() || windowSize.isEmpty())
        return picture;
    QImage drawn = picture.scaled(windowSize * pixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(pixelRatio);
    return drawn;
}
