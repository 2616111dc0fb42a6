/*
 * Shows the postpone-menu settings as a six-section table, reading the shared user defaults afresh
 * each time a row is drawn. The Date, Timezone and Time sections show one row per button slot, as
 * many as the stored button count clamped to 3 or 4. Tapping a slot row pushes a code chooser that
 * writes that slot's key; its completion reloads this table and closes the chooser. Rows,
 * TimeSetting and AllTimeBtn are two-row pickers that store at once, reload and checkmark the
 * stored row.
 */
#include "settings/postpone/settingszurasivalviewcont.h"

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <array>

Q_LOGGING_CATEGORY(lcPostponeMenuSettings, "plovik.settings", QtInfoMsg)

namespace {

using Accessory = SettingsCell::AccessoryType;

// Bounds of the button count; row r of the Rows section stands for r + 3 buttons.
constexpr int kMinRows = 3;
constexpr int kMaxRows = 4;
// Lines given to a day text in the Date section; every other row uses one.
constexpr int kTwoLines = 2;

qint64 stored(const QString &key)
{
    return UserDefManager::sharedManager()->integerForKey(key);
}

QStringList codeTexts(int count, QString (*text)(int))
{
    // Text for each code from 0 to count - 1, so chooser row i stands for code i; a count of 0
    // gives no rows.
    QStringList texts;
    for (int code = 0; code < count; ++code)
        texts << text(code);
    return texts;
}

const std::array<QString, kMaxRows> &bandNames()
{
    // In slot order, matching TIMEZONE1 to TIMEZONE4 in slotKey.
    static const std::array<QString, kMaxRows> names{QStringLiteral("morning"), QStringLiteral("afternoon"),
                                                     QStringLiteral("evening"), QStringLiteral("night")};
    return names;
}

} // namespace

SettingsZurasiValViewCont::SettingsZurasiValViewCont(SettingsAppDelegate &host, QWidget *parent)
    : SettingsTableScreen(parent), m_host(host)
{
    setWindowTitle(L(QStringLiteral("SETTINGS_ENKI_BTN")));
}

int SettingsZurasiValViewCont::slotRows()
{
    // A stored 0 gives 3 rows and a stored 9 gives 4.
    return int(std::clamp<qint64>(stored(SettingsKeys::USERDEF_ZURASI_ROWS), kMinRows, kMaxRows));
}

QString SettingsZurasiValViewCont::slotKey(int section, int slot)
{
    using namespace SettingsKeys;
    static const std::array<QString, kMaxRows> days{USERDEF_ZURASI_HIDUKE1, USERDEF_ZURASI_HIDUKE2,
                                                   USERDEF_ZURASI_HIDUKE3, USERDEF_ZURASI_HIDUKE4};
    static const std::array<QString, kMaxRows> bands{USERDEF_ZURASI_TIMEZONE1, USERDEF_ZURASI_TIMEZONE2,
                                                    USERDEF_ZURASI_TIMEZONE3, USERDEF_ZURASI_TIMEZONE4};
    static const std::array<QString, kMaxRows> hours{USERDEF_ZURASI_TIME1, USERDEF_ZURASI_TIME2, USERDEF_ZURASI_TIME3,
                                                    USERDEF_ZURASI_TIME4};
    // An out-of-range slot or a non-slot section gives an empty key, and presentCodeChooser
    // refuses empty keys.
    if (slot < 0 || slot >= kMaxRows)
        return {};
    switch (section) {
    case Date: return days.at(size_t(slot));
    case Timezone: return bands.at(size_t(slot));
    case Time: return hours.at(size_t(slot));
    default: return {};
    }
}

int SettingsZurasiValViewCont::numberOfRows(int section) const
{
    switch (section) {
    case Date:
    case Timezone:
    // The three slot sections follow the stored button count, the pickers always have two rows,
    // and unknown sections have none.
    case Time: return slotRows();
    case Rows:
    case TimeSetting:
    case AllTimeBtn: return 2;
    default: return 0;
    }
}

QString SettingsZurasiValViewCont::headerText(int section) const
{
    switch (section) {
    case Rows: return L(QStringLiteral("hdLabelRows"));
    case Date: return L(QStringLiteral("hdLabelDate"));
    case Timezone: return L(QStringLiteral("hdLabelTimezone"));
    case Time: return L(QStringLiteral("hdLabelTime"));
    case TimeSetting: return L(QStringLiteral("hdLabelTimeSetting"));
    case AllTimeBtn: return L(QStringLiteral("hdLabelALL_TIMEBTN"));
    default: return {};
    }
}

ListRow *SettingsZurasiValViewCont::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    // Cells are reused, so lines, accessory view and accessory type are reset on every call. The
    // picker sections then replace the disclosure arrow through mark.
    SettingsCell *cell = dequeueCell(list);
    CellTextLabel *text = cell->textLabel();
    text->setNumberOfLines(1);
    cell->setAccessoryView(nullptr);
    cell->setAccessoryType(Accessory::DisclosureIndicator);
    const auto mark = [cell](bool on) { cell->setAccessoryType(on ? Accessory::Checkmark : Accessory::None); };
    switch (indexPath.section) {
    case Rows:
        // Row 0 shows "3" and row 1 shows "4". With 4 stored, 4 - 3 = 1 checks row 1; a stored
        // value outside 3 to 4 checks neither row.
        text->setText(QString::number(row + kMinRows));
        mark(row == stored(SettingsKeys::USERDEF_ZURASI_ROWS) - kMinRows);
        break;
    case Date:
        text->setNumberOfLines(kTwoLines);
        text->setText(UtilZurasiStrChange::day(int(stored(slotKey(Date, row)))));
        break;
    case Timezone:
        // row is below slotRows, which is at most 4, so the band name lookup stays inside the
        // array.
        text->setText(QStringLiteral("%1 (%2)").arg(L(bandNames().at(size_t(row))),
                                                   UtilZurasiStrChange::timezone(int(stored(slotKey(Timezone, row))))));
        break;
    case Time:
        text->setText(UtilZurasiStrChange::time(int(stored(slotKey(Time, row)))));
        break;
    case TimeSetting:
        text->setText(L(row == 0 ? QStringLiteral("SEC_TIME_SETTING0") : QStringLiteral("SEC_TIME_SETTING1")));
        mark(row == stored(SettingsKeys::USERDEF_ZURASI_TIME_MODE));
        break;
    case AllTimeBtn:
        text->setText(L(row == 0 ? QStringLiteral("disabled") : QStringLiteral("enabled")));
        mark(row == stored(SettingsKeys::USERDEF_ALL_TIMEBTN));
        break;
    default: break;
    }
    return cell;
}

void SettingsZurasiValViewCont::didSelectRow(const IndexPath &indexPath)
{
    const int row = indexPath.row;
    // Rows beyond the section's count are ignored; for slot sections that count is the clamped
    // button count.
    if (row < 0 || row >= numberOfRows(indexPath.section))
        return;
    switch (indexPath.section) {
    // Row 0 stores 3 buttons, row 1 stores 4.
    case Rows: storeAndReload(row + kMinRows, SettingsKeys::USERDEF_ZURASI_ROWS); break;
    case Date: secDayActionWithKey(slotKey(Date, row)); break;
    case Timezone:
        // Time-of-day and time slots both offer one row per half-hour code, so row i stands for
        // code i.
        presentCodeChooser(codeTexts(kHalfHourCodes, &UtilZurasiStrChange::timezone), slotKey(Timezone, row));
        break;
    case Time: presentCodeChooser(codeTexts(kHalfHourCodes, &UtilZurasiStrChange::time), slotKey(Time, row)); break;
    case TimeSetting: storeAndReload(row, SettingsKeys::USERDEF_ZURASI_TIME_MODE); break;
    case AllTimeBtn: storeAndReload(row, SettingsKeys::USERDEF_ALL_TIMEBTN); break;
    default: break;
    }
}

void SettingsZurasiValViewCont::viewDidAppear()
{
    SettingsTableScreen::viewDidAppear();
    showNavigationBar();
    qCInfo(lcPostponeMenuSettings) << "postpone-menu settings on screen:" << slotRows() << "buttons per row";
}

void SettingsZurasiValViewCont::secDayActionWithKey(const QString &key)
{
    presentCodeChooser(codeTexts(kDayCodes, &UtilZurasiStrChange::day), key);
}

void SettingsZurasiValViewCont::presentCodeChooser(const QStringList &texts, const QString &key)
{
    // Nothing is pushed without an enclosing stack or with an empty key.
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack || key.isEmpty())
        return;
    auto *chooser = new SettingSelectBaseViewController(m_host);
    chooser->setWindowTitle(chooserTitle(key));
    chooser->setArDataSource(texts);
    chooser->setStUserDefKey(key);
    // Guarded pointers, since the completion may run after this screen or the chooser is gone.
    QPointer<SettingsZurasiValViewCont> self(this);
    QPointer<SettingSelectBaseViewController> shown(chooser);
    // Reloads first so the slot row shows its new code, then closes the chooser, animated, on
    // whichever stack holds it.
    chooser->setCompletionHandler([self, shown](bool) {
        if (self)
            self->tableView()->reloadData();
        if (shown) {
            if (NavigationStack *on = NavigationStack::of(shown))
                on->close(shown, true);
        }
    });
    // Pushed as every settings page is: its bar's back button and Esc leave
    // it without a choice.
    stack->push(chooser, true);
}

QString SettingsZurasiValViewCont::chooserTitle(const QString &key) const
{
    // Finds the slot that owns key. Date slot 2 is titled with the Date header followed by 3, and
    // an unknown key keeps this screen's own title.
    for (const int section : {Date, Timezone, Time}) {
        for (int slot = 0; slot < kMaxRows; ++slot) {
            if (slotKey(section, slot) != key)
                continue;
            // A time-of-day button is named by its band, as its row is.
            if (section == Timezone)
                return L(bandNames().at(size_t(slot)));
            return QStringLiteral("%1 %2").arg(headerText(section)).arg(slot + 1);
        }
    }
    return windowTitle();
}

void SettingsZurasiValViewCont::storeAndReload(qint64 value, const QString &key)
{
    // Stores first, then reloads so the checkmark moves to the chosen row.
    UserDefManager::sharedManager()->setInteger(value, key);
    qCInfo(lcPostponeMenuSettings).noquote() << "postpone-menu settings:" << key << "=" << value;
    tableView()->reloadData();
}
