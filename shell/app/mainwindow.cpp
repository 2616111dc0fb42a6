#include "shell/app/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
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
