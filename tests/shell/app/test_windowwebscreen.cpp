// The application's window on a virtual display when its first web screen
// opens: the window a user moved keeps its place, its size and its native
// window (no new window made at its first place).

#include "info/help/helpviewcon.h"
#include "shell/app/mainwindow.h"

#include "tests/info/web/webfixture.h"

#include <QLabel>
#include <QPointer>
#include <QWindow>

namespace {

class WindowWebScreenTest : public WebScreenTest
{
};

TEST_F(WindowWebScreenTest, TheFirstWebScreenKeepsTheWindowsPlaceAndNativeWindow)
{
    ASSERT_TRUE(MainWindow::composesWebViews()) << "a native window where the web engine runs";
    MainWindow window;
    auto *stack = new NavigationStack;
    auto *root = new QLabel(QStringLiteral("Settings"));
    root->setWindowTitle(QStringLiteral("Settings"));
    stack->setRootScreen(root);
    window.setScreen(stack);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Moved away from where it first stood.
    const QPoint place = window.pos() + QPoint(130, 70);
    window.move(place);
    ASSERT_TRUE(waitFor([&] { return window.pos() == place; }));
    const WId native = window.winId();
    const QSize size = window.size();

    // The first web screen of the process: the help, as the settings push it.
    QPointer<HelpViewCon> help = new HelpViewCon;
    push(stack, help);
    ASSERT_TRUE(waitFor([&] { return help && !help->myWebView()->title().isEmpty() && pageReady(help->myWebView()); }))
        << "the help page did not load";
    EXPECT_TRUE(drawn(help->myWebView())) << "the page shows in the window";

    EXPECT_EQ(window.winId(), native) << "the same native window";
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::OpenGLSurface);
    EXPECT_EQ(window.pos(), place);
    EXPECT_EQ(window.size(), size);
}

} // namespace
