#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>

// Text colours of the mini calendar's labels.
namespace MiniCalText {

// A day's title and mark until the day's kind says otherwise.
inline const QColor kDefaultColor = QColor::fromRgbF(30 / 255.0, 30 / 255.0, 30 / 255.0);

inline void setColor(QLabel *label, const QColor &color)
{
    // Inside a button a label would take the button's text role.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace MiniCalText
