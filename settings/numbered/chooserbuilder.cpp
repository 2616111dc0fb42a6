/*
 * Builds and pushes the two kinds of chooser screen that the numbered settings open. single sets
 * up a one-list chooser. sectioned first turns each Section into one entry in each of six parallel
 * lists, so index i of every list describes section i, and then hands those lists to the sectioned
 * chooser. Both title the chooser with the localized textKey of the tapped entry and push it
 * through the context only after it is fully set up. Both return it, so a caller can still add a
 * completion handler.
 */
#include "settings/numbered/chooserbuilder.h"

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/choosers/settingselectbaseviewcontroller2.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/numbered/settingsmenuentry.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"

namespace ChooserBuilder {

QString jaOnly(const QString &text)
{
    // Callers pass the result as a head or foot, so outside Japanese the chooser gets an empty
    // message.
    return CommonLangTools::isJa() ? text : QString();
}

QString jaOr(const QString &ja, const QString &other)
{
    return CommonLangTools::isJa() ? ja : other;
}

SettingSelectBaseViewController *single(const SettingsMenuEntry &entry, SettingsMenuContext &screen,
                                        const QString &head, const QStringList &rows, const QString &key,
                                        const QString &foot)
{
    auto *chooser = new SettingSelectBaseViewController(screen.host());
    chooser->setWindowTitle(L(entry.textKey));
    chooser->setHeadMessage(head);
    chooser->setFootMessage(foot);
    chooser->setArDataSource(rows);
    chooser->setStUserDefKey(key);
    screen.pushScreen(chooser);
    return chooser;
}

SettingSelectBaseViewController2 *sectioned(const SettingsMenuEntry &entry, SettingsMenuContext &screen,
                                            const QList<Section> &sections,
                                            const std::optional<QList<qint64>> &offsets)
{
    using Chooser = SettingSelectBaseViewController2;
    QStringList heads;
    QList<QStringList> rows;
    QStringList types;
    QList<QStringList> images;
    QStringList keys;
    QList<Chooser::ButtonAction> buttons;
    for (const Section &section : sections) {
        heads << section.head;
        rows << section.rows;
        // Any kind other than Text or Switch becomes a button section.
        types << (section.kind == Section::Kind::Text     ? Chooser::AR_DATASOURCE_TYPE_TEXT
                  : section.kind == Section::Kind::Switch ? Chooser::AR_DATASOURCE_TYPE_SWITCH
                                                          : Chooser::AR_DATASOURCE_TYPE_BUTTON);
        images << section.images;
        keys << section.key;
        buttons << section.button;
    }
    auto *chooser = new Chooser(screen.host());
    chooser->setWindowTitle(L(entry.textKey));
    chooser->setHeadMessages(heads);
    chooser->setArDataSources(rows);
    chooser->setArDataSourceTypes(types);
    chooser->setArDataSourceImgs(images);
    chooser->setArButtonActions(buttons);
    // Without offsets, the chooser keeps its own default offset.
    if (offsets)
        chooser->setArValueOffset(*offsets);
    chooser->setStUserDefKeys(keys);
    screen.pushScreen(chooser);
    return chooser;
}

} // namespace ChooserBuilder
