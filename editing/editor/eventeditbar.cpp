#include "editing/editor/eventeditbar.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "editing/presenting/editlook.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/style/styleinputs.h"

#include <QVBoxLayout>

void EventEditBar::build(bool newEvent, QVBoxLayout *layout)
{
    m_topbar = new SubScreenToolbar(&m_screen);
    m_cancelItem = m_topbar->addCancelItem();
    m_topbar->addFlexibleSpace();
    if (newEvent) {
        m_contactItem = m_topbar->addImageItem(EditLook::kContactImage, L(QStringLiteral("Contacts")));
        m_topbar->addFlexibleSpace();
        if (StyleInputs::integerSetting(SettingsKeys::USERDEF_VRL_LINK_ON) != 0) {
            m_bellBtn = m_topbar->addImageItem(EditLook::kBellOffImage, L(QStringLiteral("LINKED_APP_BELL")));
            m_topbar->addFlexibleSpace();
        }
    }
    m_doneItem = m_topbar->addDoneItem();
    m_topbar->placeIn(layout);
}

void EventEditBar::showBell(bool on)
{
    if (m_bellBtn)
        m_bellBtn->setImage(
            ImageStore::sharedInstance().imageNamed(on ? EditLook::kBellOnImage : EditLook::kBellOffImage));
}

void EventEditBar::setItemsEnabled(bool enabled)
{
    for (ToolbarItem *item : {m_cancelItem, m_doneItem, m_contactItem, m_bellBtn})
        if (item)
            item->setEnabled(enabled);
}
