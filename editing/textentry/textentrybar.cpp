#include "editing/textentry/textentrybar.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "editing/presenting/editlook.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/style/styleinputs.h"

#include <QVBoxLayout>

void TextEntryBar::build(bool withHistory, bool withContact, QVBoxLayout *layout)
{
    using Entry = TextViewInputViewController;
    m_topbar = new SubScreenToolbar(&m_entry);
    m_cancelItem = m_topbar->addCancelItem();
    QObject::connect(m_cancelItem, &QAbstractButton::clicked, &m_entry, &Entry::tapCancel);
    m_topbar->addFlexibleSpace();
    if (withHistory) {
        m_historyItem = m_topbar->addImageItem(Entry::kHistoryImage, L(QStringLiteral("History")));
        QObject::connect(m_historyItem, &QAbstractButton::clicked, &m_entry, &Entry::tapOpenHistory);
        m_topbar->addFlexibleSpace();
    }
    if (withContact) {
        m_contactItem = m_topbar->addImageItem(EditLook::kContactImage, L(QStringLiteral("Contacts")));
        QObject::connect(m_contactItem, &QAbstractButton::clicked, &m_entry, &Entry::tapAddress_tx);
        m_topbar->addFlexibleSpace();
    }
    if (StyleInputs::integerSetting(SettingsKeys::USERDEF_VRL_LINK_ON) != 0) {
        m_bellItem = m_topbar->addImageItem(EditLook::kBellOffImage, L(QStringLiteral("LINKED_APP_BELL")));
        QObject::connect(m_bellItem, &QAbstractButton::clicked, &m_entry, &Entry::tapAlarm);
        m_entry.resetAlarmbtnDisp(m_bellItem);
        m_topbar->addFlexibleSpace();
    }
    m_doneItem = m_topbar->addDoneItem();
    QObject::connect(m_doneItem, &QAbstractButton::clicked, &m_entry, &Entry::tapOk);
    m_topbar->placeIn(layout);
}

void TextEntryBar::setItemsEnabled(bool enabled)
{
    for (ToolbarItem *item : {m_cancelItem, m_doneItem, m_historyItem, m_contactItem, m_bellItem})
        if (item)
            item->setEnabled(enabled);
}
