#include "shell/app/mainwindow.h"

#include "info/web/webengineavailability.h"
#include "info/web/webengineglcontext.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QOpenGLWidget>
#include <QVBoxLayout>

bool MainWindow::composesWebViews()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return WebEngineAvailability::canRunHere();
}

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    // A web view's page is composed into its window through OpenGL. A window
    // made without that surface is destroyed and made anew when the first
    // web view comes in; a child that asks for the surface, never shown,
    // makes the window with it from the start.
    if (composesWebViews()) {
        // Its context, made at the first paint, shares the web engine's.
        WebEngineGlContext::ensureMade();
        auto *surface = new QOpenGLWidget(this);
        surface->setObjectName(QStringLiteral("webViewSurface"));
        surface->hide();
    }
    setWindowTitle(QStringLiteral("Plovik"));
    resize(kDefaultWidth, kDefaultHeight);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    auto *quit = new QAction(this);
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &MainWindow::quitRequested);
    addAction(quit);
}

MainWindow::~MainWindow() = default;

void MainWindow::setScreen(QWidget *screen)
{
    if (m_screen)
        m_screen->deleteLater();
    m_screen = screen;
    m_layout->addWidget(screen);
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The owner decides; the window itself never ends the application.
    event->ignore();
    emit closeRequested();
}

void MainWindow::setApplicationIconBadgeNumber(int number)
{
    m_badge = number;
    setWindowTitle(number > 0 ? QStringLiteral("Plovik (%1)").arg(number) : QStringLiteral("Plovik"));
}
