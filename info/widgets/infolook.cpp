#include "info/widgets/infolook.h"

#include "toolkit/style/stylemanager.h"

#include <QWidget>

namespace InfoLook {

QColor background()
{
    return StyleManager::sharedManager().viewBackColor();
}

QColor text()
{
    return StyleManager::sharedManager().isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
}

QColor secondaryText()
{
    return StyleManager::sharedManager().isDarkMode() ? QColor(0xb0, 0xb0, 0xb0) : QColor(0x60, 0x60, 0x60);
}

QColor separator()
{
    return StyleManager::sharedManager().isDarkMode() ? QColor(0x44, 0x44, 0x44) : QColor(0xc8, 0xc7, 0xcc);
}

void applyTo(QWidget *screen)
{
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, background());
    palette.setColor(QPalette::Base, background());
    palette.setColor(QPalette::WindowText, text());
    palette.setColor(QPalette::Text, text());
    screen->setPalette(palette);
}

QFont font(int pixelSize, bool bold)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace InfoLook
