#pragma once

#include "toolkit/style/listlook.h"

#include <QColor>
#include <QLabel>
#include <QString>

// The colours of the editor and its sub-screens' lists, in the light and the
// dark appearance: grouped rows on a grey ground; the images the editor's
// toolbar shares with the text entry's.
namespace EditLook {

inline const QString kBellOffImage = QStringLiteral("sound_1-4.png");
inline const QString kBellOnImage = QStringLiteral("sound_1-4_on.png");
inline const QString kContactImage = QStringLiteral("user-4.png");

inline bool dark()
{
    return ListLook::dark();
}
inline QColor groundColor()
{
    return dark() ? QColor(Qt::black) : QColor(0xef, 0xef, 0xf4);
}
inline QColor rowBackColor()
{
    return ListLook::rowBackColor();
}
inline QColor rowTextColor()
{
    return ListLook::rowTextColor();
}
// Details, placeholders and the disclosure chevron.
inline QColor detailTextColor()
{
    return dark() ? QColor(0x98, 0x98, 0x9f) : QColor(0x8a, 0x8a, 0x8e);
}
inline QColor placeholderColor()
{
    return dark() ? QColor(0x5a, 0x5a, 0x5f) : QColor(0xb8, 0xb8, 0xbc);
}
inline QColor separatorColor()
{
    return ListLook::separatorColor();
}
// The row a sub-screen works on.
inline QColor selectedRowColor()
{
    return dark() ? QColor(0x3a, 0x3a, 0x3c) : QColor(0xd9, 0xd9, 0xde);
}
inline QColor checkColor()
{
    return ListLook::tintColor();
}

inline void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// A label of plain text in a pixel size and a colour.
inline QLabel *plainLabel(QWidget *parent, int pixelSize, const QColor &color, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    setColor(label, QPalette::WindowText, color);
    return label;
}

// A row's content on the rows' colour, and the line under it.
inline QWidget *dressRow(QWidget *content)
{
    setColor(content, QPalette::Window, rowBackColor());
    auto *separator = new QWidget(content);
    separator->setAutoFillBackground(true);
    setColor(separator, QPalette::Window, separatorColor());
    return separator;
}

} // namespace EditLook
