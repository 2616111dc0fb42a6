#include "shell/commands/shortcutmenu.h"

#include "core/foundation/localizer.h"
#include "platform/shortcuts/desktopentryactions.h"
#include "shell/commands/shortcutitems.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShortcutMenu, "plovik.commands.shortcuts")

ShortcutMenu::ShortcutMenu(ShortcutActions &actions, QObject *parent)
    : QObject(parent), m_actions(actions), m_entryPath(DesktopEntryActions::installedEntryPath())
{
}

ShortcutMenu::~ShortcutMenu() = default;

QList<QAction *> ShortcutMenu::items() const
{
    return m_items;
}

void ShortcutMenu::setup3DTouchMenu()
{
    const QList<ShortcutItem> chosen = ShortcutItems::chosenItems();
    QList<QAction *> items;
    QList<DesktopEntryActions::Action> entryActions;
    for (const ShortcutItem &item : chosen) {
        auto *action = new QAction(QIcon::fromTheme(item.audioIcon ? QStringLiteral("audio-volume-high")
                                                                   : QStringLiteral("list-add")),
                                   L(item.titleKey), this);
        const int time = item.time;
        const QString name = item.name;
        connect(action, &QAction::triggered, this, [this, time, name] {
            if (m_itemHandler)
                m_itemHandler(name);
            else
                m_actions.performActionForShortcutItem(time);
        });
        items.append(action);
        entryActions.append({item.name, Localizer::textInLanguage(item.titleKey, QStringLiteral("en")),
                             Localizer::textInLanguage(item.titleKey, QStringLiteral("ja")),
                             QStringLiteral("--shortcut=") + item.name});
    }
    // The tray lets go of the old items before they go.
    if (m_tray)
        m_tray(items);
    qDeleteAll(m_items);
    m_items = items;

    if (m_entryPath.isEmpty() || !QFileInfo::exists(m_entryPath))
        return;
    QString error;
    if (!DesktopEntryActions::rewrite(m_entryPath, ShortcutItems::names(), entryActions, &error))
        qCWarning(lcShortcutMenu).noquote() << "desktop entry not updated:" << error;
}
