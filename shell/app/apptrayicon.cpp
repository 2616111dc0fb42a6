#include "shell/app/apptrayicon.h"

#include "core/foundation/localizer.h"
#include "toolkit/images/imagestore.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

QIcon plovikIcon()
{
    return QIcon(QPixmap::fromImage(ImageStore::sharedInstance().imageNamed(QStringLiteral("plovik_app_icon.png"))));
}

AppTrayIcon::AppTrayIcon(const QIcon &icon, QObject *parent) : QObject(parent), m_menu(std::make_unique<QMenu>())
{
    rebuildMenu();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(icon, this);
        m_tray->setToolTip(QStringLiteral("Plovik"));
        m_tray->setContextMenu(m_menu.get());
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                emit showRequested();
        });
        m_tray->show();
    }
}

AppTrayIcon::~AppTrayIcon()
{
    if (m_tray)
        m_tray->hide();
}

bool AppTrayIcon::isAvailable() const
{
    return m_tray && m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void AppTrayIcon::rebuildMenu(const QList<QAction *> &shortcutItems)
{
    // Deletes the menu's own actions; the shortcut items belong to their owner.
    m_menu->clear();
    if (!shortcutItems.isEmpty()) {
        m_menu->addActions(shortcutItems);
        m_menu->addSeparator();
    }
    QAction *show = m_menu->addAction(L(QStringLiteral("TRAY_SHOW")));
    connect(show, &QAction::triggered, this, &AppTrayIcon::showRequested);
    QAction *quit = m_menu->addAction(L(QStringLiteral("TRAY_QUIT")));
    connect(quit, &QAction::triggered, this, &AppTrayIcon::quitRequested);
}
