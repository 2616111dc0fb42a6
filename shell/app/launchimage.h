#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <thread>

// The launch image at the window's size, read and drawn on a thread of its
// own from construction on: the tablet picture is four times the window's
// pixels, and decoding it on the main thread held up the first paint.
// Not the shared thread pool: at a start it parses the calendar files.
class LaunchImage
{
public:
    // Draws the picture for a window of that size (any thread).
    using Drawer = std::function<QImage(QSize windowSize, qreal pixelRatio)>;

    LaunchImage(QSize windowSize, qreal pixelRatio, Drawer drawer = &LaunchImage::draw);
    // Waits for a drawing still under way; its image is then dropped.
    ~LaunchImage();
    LaunchImage(const LaunchImage &) = delete;
    LaunchImage &operator=(const LaunchImage &) = delete;

    // done gets the image on the main thread: at once when it is drawn, else
    // when it is, unless context is gone by then. One receiver; a later call replaces it.
    void whenDrawn(QObject *context, std::function<void(const QImage &)> done);

    // The picture's name for a window of that size.
    static QString nameFor(QSize windowSize);
    // The named picture scaled to the window's device pixels; null when there is none.
    static QImage draw(QSize windowSize, qreal pixelRatio);

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
