#include "shell/app/mainwindow.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "core/foundation/localizer.h"
#include "toolkit/style/stylemanager.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Plovik"));
    resize(kDefaultWidth, kDefaultHeight);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_waitCover = new QWidget(this);
    m_waitCover->setAttribute(Qt::WA_StyledBackground);
    m_waitCover->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 90);"));
    m_waitCover->hide();

    m_toast = new QLabel(this);
    m_toast->setTextFormat(Qt::PlainText);
    m_toast->setWordWrap(true);
    m_toast->setAlignment(Qt::AlignCenter);
    m_toast->setAttribute(Qt::WA_StyledBackground);
    m_toast->setStyleSheet(QStringLiteral("background-color: rgba(40, 40, 40, 220); color: white;"
                                          "border-radius: 8px; padding: 8px;"));
    m_toast->hide();
    m_toastTimer = new QTimer(this);
    m_toastTimer->setSingleShot(true);
    m_toastTimer->setInterval(kToastMs);
    connect(m_toastTimer, &QTimer::timeout, m_toast, &QWidget::hide);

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
    layOverlays();
}

void MainWindow::showWaitCover()
{
    m_waitCover->show();
    layOverlays();
}

void MainWindow::hideWaitCover()
{
    m_waitCover->hide();
}

bool MainWindow::isWaitCoverShown() const
{
    return !m_waitCover->isHidden();
}

void MainWindow::showToast(const QString &text)
{
    m_toast->setText(text);
    m_toast->show();
    layOverlays();
    m_toastTimer->start();
}

QString MainWindow::toastText() const
{
    return m_toast->isHidden() ? QString() : m_toast->text();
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

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOverlays();
}

void MainWindow::layOverlays()
{
    m_waitCover->setGeometry(rect());
    m_waitCover->raise();
    const int margin = 12;
    const int width = this->width() - 2 * margin;
    m_toast->setFixedWidth(std::max(width, 40));
    m_toast->adjustSize();
    m_toast->move(margin, 72);
    m_toast->raise();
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
