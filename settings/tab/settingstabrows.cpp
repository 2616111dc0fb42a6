#include "settings/tab/settingstabrows.h"

#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/common/settingslook.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"

#include <QLabel>

namespace {

struct RowLook
{
    const char *textKey;
    const char *image;
    bool disclosure;
};

const RowLook kMainLooks[SettingsTabRows::kMainRows] = {
    {"HELP", "st_help.png", true},
    {"OSUSUME", "st_help.png", true},
    {"SG_BASIC", "st_cal.png", true},
    {"SG_SCHEDULE", "st_add_red.png", true},
    {"SG_DISPLAY", "st_tab.png", true},
    {"SG_OPE", "st_spacetap.png", true},
    {"SG_NOTIF", "st_vnt1.png", true},
    {"SEND SUPPORT MAIL", "st_mail.png", true},
    {"SETTINGS_PULLTO_SETTING", "st_pulref.png", true},
};

const RowLook kMoreLooks[SettingsTabRows::kMoreRows] = {
    {"TWITTER_SENDEN", "st_twitter.png", true},
    {"ReviewItunes", "st_itunes.png", true},
    {"SETTINGS2_ETCAPP", "st_osusume.png", true},
    {"Licence", "st_licence.png", true},
    {"ALL_CHECK_DEL", "st_alldel.png", false},
    {"FORCEALIVESET", "st_alldel.png", false},
};

// The group lists in the order of their rows.
constexpr SettingsGroup kGroups[] = {SettingsGroup::Basic, SettingsGroup::Schedule, SettingsGroup::Display,
                                     SettingsGroup::Ope, SettingsGroup::Notif};

// The marker stands before the row's arrow; the text shrinks rather than run under it.
const QSize kNoticeMarkerSize(41, 19);
constexpr qreal kMinimumTextScale = 0.7;

const RowLook &lookOf(int section, int row)
{
    return section == 0 ? kMainLooks[row] : kMoreLooks[row];
}

} // namespace

namespace SettingsTabRows {

QString rowText(int section, int row)
{
    if (isPlainSettingsRow(section, row))
        return QStringLiteral("Settings");
    if (section == 1 && row == Licence)
        return QStringLiteral("Licence");
    return L(QString::fromLatin1(lookOf(section, row).textKey));
}

int groupRow(int group)
{
    for (int i = 0; i < int(std::size(kGroups)); ++i) {
        if (int(kGroups[i]) == group)
            return GroupBasic + i;
    }
    return -1;
}

SettingsGroup groupOfRow(int row)
{
    return kGroups[row - GroupBasic];
}

bool isPlainSettingsRow(int section, int row)
{
    return section == 0 && row == Help && !CommonLangTools::isJa();
}

void fillRow(SettingsCell &cell, int section, int row, bool notice)
{
    if (!cell.viewWithTag(kNoticeMarkerTag)) {
        auto *marker = new QLabel;
        marker->setScaledContents(true);
        marker->setPixmap(QPixmap::fromImage(ImageStore::sharedInstance().imageNamed(QStringLiteral("new1.png"))));
        cell.addBadgeView(marker, kNoticeMarkerTag, kNoticeMarkerSize);
    }
    cell.setBadgeVisible(notice);
    cell.textLabel()->setText(rowText(section, row));
    cell.textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell.textLabel()->setMinimumScaleFactor(kMinimumTextScale);
    if (isPlainSettingsRow(section, row)) {
        cell.setSelectionStyle(SettingsCell::SelectionStyle::None);
        return;
    }
    const RowLook &look = lookOf(section, row);
    cell.setImage(ImageStore::sharedInstance().imageNamed(QString::fromLatin1(look.image)));
    cell.setAccessoryType(look.disclosure ? SettingsCell::AccessoryType::DisclosureIndicator
                                          : SettingsCell::AccessoryType::None);
}

QString versionText()
{
    const QString mode = UserDefManager::sharedManager()->isBackupMode() ? QStringLiteral("[B]") : QStringLiteral("[A]");
    const QString inner = QStringLiteral("PLOVIK　%1_%2 %3")
                              .arg(QStringLiteral(PLOVIK_VERSION_STRING), QStringLiteral(PLOVIK_BUILD_NUMBER), mode);
    return QStringLiteral("【DERUR】%1").arg(inner);
}

QWidget *makeVersionFooter(SectionedList &list)
{
    auto *footer = new QWidget;
    auto *label = new QLabel(versionText(), footer);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SettingsLook::bandTextColor());
    label->setPalette(palette);
    label->setGeometry(2, 40, list.viewport()->width() - 4, 50);
    return footer;
}

} // namespace SettingsTabRows
