#include "shell/app/mainwindow.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "core/foundation/localizer.h"
#include "toolkit/style/stylemanager.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QPainter>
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

PlaceholderScreen::PlaceholderScreen(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    refresh();
}

void PlaceholderScreen::refresh()
{
    m_dateText = CommonDateFormTools::formatStringFromDateFull(Clock::now());
    m_calendarTitles.clear();
    for (const EventCalendar &calendar : EventManager::sharedManager()->calendars())
        m_calendarTitles.append(calendar.title());
    update();
}

void PlaceholderScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    StyleManager &style = StyleManager::sharedManager();
    painter.fillRect(rect(), style.viewBackColor());

    const QRectF bar(0, 0, width(), 64);
    const SkinImage top = style.topBarImage();
    if (top.isNull())
        painter.fillRect(bar, QColor(90, 175, 113));
    else
        top.paint(painter, bar);

    QFont dateFont = style.lblDispDateFont().font();
    dateFont.setPixelSize(20);
    painter.setFont(dateFont);
    painter.setPen(Qt::white);
    painter.drawText(bar.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, m_dateText);

    QFont bodyFont = font();
    bodyFont.setPixelSize(15);
    painter.setFont(bodyFont);
    painter.setPen(style.isDarkMode() ? Qt::white : QColor(60, 60, 60));
    QString body = L(QStringLiteral("PLACEHOLDER_CALENDARS")) + QLatin1Char('\n');
    for (const QString &title : std::as_const(m_calendarTitles))
        body += QStringLiteral("\n• ") + title;
    painter.drawText(QRectF(16, bar.bottom() + 16, width() - 32, height() - bar.bottom() - 32),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body);
}
