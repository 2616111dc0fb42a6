#pragma once

#include "settings/numbered/settingsmenuentry.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

class SettingsCell;
class SettingsMenuContext;

// The table of the 47 numbered settings and its dispatch: a number with a
// cell fills the cell as the number's row, without one performs its action.
// Every number out of 0 to 46 (the number read without sign) does nothing
// but set the text-fitting of a given cell.
namespace SettingsMenuCatalogue {

constexpr quint64 kLastKey = 46;
constexpr qreal kMinimumScale = 0.5;

const std::array<SettingsMenuEntry, kLastKey + 1> &entries();
// nullptr for a number out of range.
const SettingsMenuEntry *entry(quint64 key);
// The numbers of a group's list, top to bottom.
QList<int> groupKeys(SettingsGroup group);

void fillRow(quint64 key, SettingsCell &cell);
void performAction(quint64 key, SettingsMenuContext &screen);

} // namespace SettingsMenuCatalogue
