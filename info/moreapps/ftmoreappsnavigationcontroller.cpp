#include "info/moreapps/ftmoreappsnavigationcontroller.h"

#include "toolkit/navigation/navigationbar.h"
#include "toolkit/style/styleinputs.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

FTMoreAppsNavigationController::FTMoreAppsNavigationController(QWidget *parent) : NavigationStack(parent) {}

QPushButton *FTMoreAppsNavigationController::setDoneButton(std::function<void()> pressed)
{
    if (!m_done) {
        m_done = new QPushButton(L(QStringLiteral("DONE")), navigationBar());
        m_done->setFlat(true);
        m_done->setCursor(Qt::PointingHandCursor);
        QFont font = m_done->font();
        font.setPixelSize(17);
        font.setBold(true);
        m_done->setFont(font);
        m_done->setStyleSheet(QStringLiteral("QPushButton { color: #007aff; border: none; padding: 0 8px; }"
                                             "QPushButton:pressed { color: #80bdff; }"));
        m_done->show();
    }
    disconnect(m_done, nullptr, this, nullptr);
    connect(m_done, &QPushButton::clicked, this, [pressed = std::move(pressed)] {
        if (pressed)
            pressed();
    });
    placeDoneButton();
    return m_done;
}

void FTMoreAppsNavigationController::placeDoneButton()
{
    if (!m_done)
        return;
    const int width = m_done->sizeHint().width();
    m_done->setGeometry(navigationBar()->width() - width - 4, 0, width, NavigationBar::kHeight);
    m_done->raise();
}

void FTMoreAppsNavigationController::resizeEvent(QResizeEvent *event)
{
    NavigationStack::resizeEvent(event);
    placeDoneButton();
}

void FTMoreAppsNavigationController::presentOver(QWidget *presenting)
{
    QWidget *owner = presenting ? presenting->window() : nullptr;
    setParent(owner, Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    const QRect area = owner ? owner->geometry() : QRect(QPoint(0, 0), kFormSize);
    QRect frame = area;
    if (StyleInputs::isPad()) {
        frame.setSize(kFormSize.boundedTo(area.size()));
        frame.moveCenter(area.center());
    }
    setGeometry(frame);
    show();
    raise();
    activateWindow();
}

void FTMoreAppsNavigationController::dismissSheet(std::function<void()> done)
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    hide();
    QPointer<FTMoreAppsNavigationController> self = this;
    MainThread::later([self, done = std::move(done)] {
        if (done)
            done();
        if (self)
            self->deleteLater();
    });
}

void FTMoreAppsNavigationController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_closeRequested) {
        m_closeRequested();
        return;
    }
    NavigationStack::keyPressEvent(event);
}

void FTMoreAppsNavigationController::closeEvent(QCloseEvent *event)
{
    if (m_dismissing || !m_closeRequested) {
        NavigationStack::closeEvent(event);
        return;
    }
    // The close handler takes the one way out, which hides the sheet itself.
    event->ignore();
    m_closeRequested();
}
