#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shortcut actions of the application's desktop entry, which the
// desktop offers beside its launcher. The entry is installed by the run
// command; the application rewrites its action groups so that they are the
// items the settings choose.
class DesktopEntryActions
{
public:
    struct Action
    {
        QString id;           // letters, digits and "-"
        QString name;         // English
        QString japaneseName;
        // What the action's start adds to the entry's command ("--shortcut=add").
        QString arguments;
    };

    // $XDG_DATA_HOME/applications/plovik.desktop; under $PLOVIK_HOME instead
    // when that is set.
    static QString installedEntryPath();

    // The entry's text with the actions among managedIds replaced by
    // actions, in their order, before the entry's other actions (kept as
    // they are). Each action starts the entry's own command (its Exec
    // without the "%u" of the URL) with its arguments. nullopt when the text
    // is not the application's entry: no "[Desktop Entry]" group handling
    // the plovik3 scheme with an Exec that ends in " %u".
    static std::optional<QString> rewritten(const QString &text, const QStringList &managedIds,
                                            const QList<Action> &actions);

    // Rewrites the file at path atomically; false (with error) when it is
    // missing, not a regular file, not the application's entry, or cannot be
    // written. An entry that already says the same is left untouched.
    static bool rewrite(const QString &path, const QStringList &managedIds, const QList<Action> &actions,
                        QString *error = nullptr);
};
