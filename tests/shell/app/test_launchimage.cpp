// The launch image: drawn at the window's size on a thread of its own and
// handed to the main thread; a receiver gone by then gets nothing.

#include "shell/app/launchimage.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

TEST(LaunchImage, ThePictureFollowsTheWindowsSize)
{
    struct Case
    {
        QSize window;
        const char *name;
    };
    const Case cases[] = {
        {{375, 667}, "Default-ipad_splash.png"},
        {{321, 400}, "Default-ipad_splash.png"},
        {{320, 568}, "Default-568h@2x.png"},
        {{320, 481}, "Default-568h@2x.png"},
        {{320, 480}, "Default.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LaunchImage::nameFor(c.window), QLatin1String(c.name)) << c.window.width() << "x" << c.window.height();
}

TEST(LaunchImage, IsDrawnAtTheWindowsSizeOffTheMainThreadAndHandedToIt)
{
    std::atomic<QThread *> drawingThread{nullptr};
    LaunchImage launch(QSize(375, 667), 2.0, [&drawingThread](QSize window, qreal ratio) {
        drawingThread = QThread::currentThread();
        return LaunchImage::draw(window, ratio);
    });
    QObject context;
    QImage received;
    QThread *receivingThread = nullptr;
    launch.whenDrawn(&context, [&](const QImage &image) {
        received = image;
        receivingThread = QThread::currentThread();
    });
    ASSERT_TRUE(testenv::pumpUntil([&] { return !received.isNull(); }));
    EXPECT_NE(drawingThread.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(receivingThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(received.size(), QSize(750, 1334)) << "the window's device pixels, not the picture's 1536x2048";
    EXPECT_EQ(received.deviceIndependentSize(), QSizeF(375, 667));
    EXPECT_NE(received.pixelColor(375, 667).alpha(), 0) << "the picture, not an empty image";
}

TEST(LaunchImage, AReceiverAskingLaterGetsTheDrawnImageAtOnce)
{
    LaunchImage launch(QSize(20, 30), 1.0, [](QSize window, qreal) {
        QImage image(window, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        return image;
    });
    // A first receiver hears of it only once the drawing is handed over.
    QObject context;
    bool first = false;
    launch.whenDrawn(&context, [&first](const QImage &) { first = true; });
    ASSERT_TRUE(testenv::pumpUntil([&] { return first; }));
    QImage received;
    launch.whenDrawn(&context, [&](const QImage &image) { received = image; });
    EXPECT_EQ(received.size(), QSize(20, 30)) << "without a turn of the event loop";
}

// A drawing that waits for go, then reports it has drawn.
LaunchImage::Drawer heldDrawer(const std::atomic_bool &go, std::atomic_bool &drawn)
{
    return [&go, &drawn](QSize window, qreal) {
        while (!go)
            QThread::msleep(1);
        drawn = true;
        return QImage(window, QImage::Format_ARGB32_Premultiplied);
    };
}

TEST(LaunchImage, AReceiverGoneBeforeTheDrawingEndsGetsNothing)
{
    std::atomic_bool go{false};
    std::atomic_bool drawn{false};
    bool called = false;
    // The drawing thread lets go of its drawer (and of this token) only once
    // it has handed the image to the main thread.
    auto token = std::make_shared<int>();
    const std::weak_ptr<int> drawingThreadHolds = token;
    LaunchImage launch(QSize(20, 30), 1.0,
                       [held = heldDrawer(go, drawn), token = std::move(token)](QSize window, qreal ratio) {
                           return held(window, ratio);
                       });
    {
        QObject context;
        launch.whenDrawn(&context, [&called](const QImage &) { called = true; });
    }
    go = true;
    ASSERT_TRUE(testenv::pumpUntil([&] { return drawn.load() && drawingThreadHolds.expired(); }));
    testenv::pumpTurns();
    EXPECT_FALSE(called);
}

TEST(LaunchImage, OneDestroyedMidDrawingWaitsForItAndHandsNothingOutLater)
{
    std::atomic_bool go{false};
    std::atomic_bool drawn{false};
    bool called = false;
    QObject context;
    std::thread release;
    {
        LaunchImage launch(QSize(20, 30), 1.0, heldDrawer(go, drawn));
        launch.whenDrawn(&context, [&called](const QImage &) { called = true; });
        release = std::thread([&go] {
            QThread::msleep(20);
            go = true;
        });
    }
    release.join();
    EXPECT_TRUE(drawn.load());
    // The hand-over was posted before the destructor returned.
    testenv::pumpTurns();
    EXPECT_FALSE(called);
}

} // namespace
