#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class ShortcutActions;

// The shortcut items where the desktop offers them: the tray menu's actions
// and the desktop entry's actions, both the set the settings choose. They
// are rebuilt on every entry into the background (setup3DTouchMenu), as
// the settings may have changed. Main thread.
class ShortcutMenu : public QObject
{
    Q_OBJECT

public:
    using TrayInstaller = std::function<void(const QList<QAction *> &items)>;
    using ItemHandler = std::function<void(const QString &name)>;

    explicit ShortcutMenu(ShortcutActions &actions, QObject *parent = nullptr);
    ~ShortcutMenu() override;

    // Where the tray's menu takes the items; without one only the entry changes.
    void setTrayInstaller(TrayInstaller installer) { m_tray = std::move(installer); }
    // The installed desktop entry (DesktopEntryActions::installedEntryPath()
    // unless a test says otherwise); an entry that is not there is left so.
    void setDesktopEntryPath(const QString &path) { m_entryPath = path; }
    // What a tray item does, by the item's name, as the desktop entry's
    // action of the same name would (the window comes forward first);
    // without one the item acts at once.
    void setItemHandler(ItemHandler handler) { m_itemHandler = std::move(handler); }

    void setup3DTouchMenu();
    // The tray's items as last built; owned by the menu.
    QList<QAction *> items() const;

private:
    ShortcutActions &m_actions;
    TrayInstaller m_tray;
    ItemHandler m_itemHandler;
    QString m_entryPath;
    QList<QAction *> m_items;
};
