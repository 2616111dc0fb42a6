#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The colours and fonts the information screens share, asked of the skin
// registry at each call: plain screens follow the dark appearance.
namespace InfoLook {

QColor background();
QColor text();
QColor secondaryText();
QColor separator();
// A screen filled with the background, its texts in the text colour.
void applyTo(QWidget *screen);
// The system font at a pixel size.
QFont font(int pixelSize, bool bold = false);

} // namespace InfoLook
