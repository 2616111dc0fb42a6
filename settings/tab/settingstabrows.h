#pragma once

#include "settings/tab/settingsmenucatalogue.h"

#include <QString>

class SectionedList;
class SettingsCell;
class QWidget;

// How the rows of the settings tab look: each row's text, icon and arrow,
// the "new" marker a notice shows, and the version line under the last
// section. The plain row stands in for the help page where there is none
// (every language but Japanese). Main thread only.
namespace SettingsTabRows {

constexpr int kMainRows = 9;
constexpr int kMoreRows = 6;
// The tag of a row's "new" marker.
constexpr int kNoticeMarkerTag = 31;

// The rows of the first and of the second section.
enum MainRow { Help, Osusume, GroupBasic, GroupSchedule, GroupDisplay, GroupOpe, GroupNotif, Mail, PullTo };
enum MoreRow { Tweet, Review, EtcApp, Licence, AllCheckDel, ForceAliveSet };

// The text of a row as shown.
QString rowText(int section, int row);
// The row of a group of numbered settings (a SettingsGroup), -1 for none.
int groupRow(int group);
// The group a row of the first section opens (GroupBasic to GroupNotif).
SettingsGroup groupOfRow(int row);
// The help row where there is no help page: "Settings", no icon, no arrow, no notice.
bool isPlainSettingsRow(int section, int row);

// Fills a cell of the tab's as the row, its marker shown for a notice.
void fillRow(SettingsCell &cell, int section, int row, bool notice);

// "【DERUR】PLOVIK　<version>_<build> [A]", "[B]" in backup mode.
QString versionText();
// The band under the last section with the version line, as wide as the list.
QWidget *makeVersionFooter(SectionedList &list);

} // namespace SettingsTabRows
