#include "editing/presenting/pickerscreen.h"

#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/stylemanager.h"

#include <QVBoxLayout>

PickerScreen::PickerScreen(QWidget *parent)
    : QWidget(parent), m_toolbar(new SubScreenToolbar(this)), m_list(new SectionedList(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleManager::sharedManager().viewBackColor());
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    m_toolbar->placeIn(layout);
}

ToolbarItem *PickerScreen::addTitle(const QString &text)
{
    ToolbarItem *title = m_toolbar->addTextItem(text, true);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    return title;
}
