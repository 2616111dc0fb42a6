#pragma once

#include <QString>

class QLabel;
class SectionedList;

// The grey bands of text above and below the sections of the settings
// lists: wrapped within the list's width, set apart from the rows, plain
// text. An empty text makes no band.
namespace SectionBands {

int height(const SectionedList &list, const QString &text);
QLabel *header(const QString &text);
QLabel *footer(const QString &text);
// The list's ground in the grouped lists' grey.
void paintGround(SectionedList &list);

} // namespace SectionBands
