#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingSelectBaseViewController;
class SettingSelectBaseViewController2;
class SettingsMenuContext;
struct SettingsMenuEntry;

// How the numbered settings make their choosers: each is titled after its
// row, configured from its Part of the table and pushed on the settings
// screen's navigation stack. Main thread only.
namespace ChooserBuilder {

// One section of a sectioned chooser.
struct Section
{
    enum class Kind { Text, Switch, Button };

    QString head;
    Kind kind = Kind::Text;
    QStringList rows;
    // The settings key; empty for a button.
    QString key;
    // One image name per row; empty: none.
    QStringList images = {};
    // What a button row does.
    std::function<void()> button = {};
};

// The text only on a device whose first language is Japanese; empty else.
QString jaOnly(const QString &text);
// One of two literal texts by the first language.
QString jaOr(const QString &ja, const QString &other);

// A one-list chooser of rows (row i stores i) for key.
SettingSelectBaseViewController *single(const SettingsMenuEntry &entry, SettingsMenuContext &screen,
                                        const QString &head, const QStringList &rows, const QString &key,
                                        const QString &foot = {});
// A sectioned chooser; offsets, when given, are added to each text
// section's row index.
SettingSelectBaseViewController2 *sectioned(const SettingsMenuEntry &entry, SettingsMenuContext &screen,
                                            const QList<Section> &sections,
                                            const std::optional<QList<qint64>> &offsets = std::nullopt);

} // namespace ChooserBuilder
