// The application's window on a virtual display when its first web screen
// opens: the window a user moved keeps its place, its size and its native
// window (no new window made at its first place); and the help, opened by a
// click on a list that had the keys, shows from its top and takes the keys.

#include "info/help/helpviewcon.h"
#include "shell/app/mainwindow.h"

#include "tests/info/web/webfixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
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

// The help as the settings open it: a click on a row of a list, which takes
// the keys, pushes it. Its page shows from its top, its title in sight and no
// link singled out, whether the page loads while the help slides in (the
// first opening in a run, on a quick machine) or after; the keys reach the
// page, and Page Down scrolls it.
TEST_F(WindowWebScreenTest, TheHelpOpenedFromAListShowsItsTopAndTakesTheKeys)
{
    for (const bool loadsDuringTheSlide : {true, false}) {
        SCOPED_TRACE(loadsDuringTheSlide ? "loaded during the slide" : "loaded after the slide");
        MainWindow window;
        auto *stack = new NavigationStack;
        auto *rows = new QListWidget;
        rows->setWindowTitle(QStringLiteral("Settings"));
        rows->addItem(QStringLiteral("Help"));
        QPointer<HelpViewCon> help;
        QObject::connect(rows, &QListWidget::itemClicked, stack, [&] {
            help = new HelpViewCon;
            stack->push(help, true);
        });
        stack->setRootScreen(rows);
        window.setScreen(stack);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        mouse.tap(rows->viewport(), rows->visualItemRect(rows->item(0)).center());
        ASSERT_EQ(QApplication::focusWidget(), rows) << "the list took the keys with the click";
        ASSERT_FALSE(help.isNull());
        QWebEngineView *view = help->myWebView();
        const auto loaded = [&] { return help && !view->title().isEmpty() && pageReady(view); };
        if (loadsDuringTheSlide) {
            // The clock stands still until the page has loaded.
            ASSERT_TRUE(testenv::pumpUntil(loaded, 60000)) << "the help page did not load";
            ASSERT_TRUE(stack->isAnimating());
        }
        pastSlide(stack, NavigationStack::kSlideMs + 50);
        ASSERT_TRUE(waitFor(loaded)) << "the help page did not load";
        ASSERT_TRUE(drawn(view));
        EXPECT_EQ(evaluate(view, "window.scrollY").toInt(), 0);
        EXPECT_GE(evaluate(view, "document.querySelector('h1').getBoundingClientRect().top").toDouble(), 0.0)
            << "the title in sight";
        EXPECT_TRUE(evaluate(view, "document.activeElement === document.body").toBool())
            << "a link took the focus: " << evaluate(view, "document.activeElement.outerHTML").toString().toStdString();

        QWidget *keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(help->isAncestorOf(keys)) << "the keys went to " << keys->metaObject()->className();
        QTest::keyClick(keys, Qt::Key_PageDown);
        EXPECT_TRUE(waitFor([&] { return evaluate(view, "window.scrollY").toInt() > 0; }))
            << "Page Down scrolls the page";
        // Esc leaves the help, as on every pushed screen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return help.isNull(); })) << "Esc left the help";
        EXPECT_EQ(stack->depth(), 1);
    }
}

} // namespace
