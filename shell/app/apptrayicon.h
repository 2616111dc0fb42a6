#pragma once

#include <QIcon>
#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon with its menu: Show and Quit, and the shortcut items placed
// above them. Without a tray on the desktop there is no icon, and closing
// the window cannot hide it there. Main thread only.
class AppTrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit AppTrayIcon(const QIcon &icon, QObject *parent = nullptr);
    ~AppTrayIcon() override;

    // Whether an icon is on a tray now.
    bool isAvailable() const;

    // Rebuilds the menu: these actions (the shortcut items, may be empty),
    // then Show and Quit. The tray does not take the actions over.
    void rebuildMenu(const QList<QAction *> &shortcutItems = {});
    QMenu *menu() const { return m_menu.get(); }

signals:
    void showRequested();
    void quitRequested();

private:
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_tray = nullptr;
};

// The application's icon (the window's and the tray's), from the generated art.
QIcon plovikIcon();
