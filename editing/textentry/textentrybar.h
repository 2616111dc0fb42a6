#pragma once

class QVBoxLayout;
class SubScreenToolbar;
class TextViewInputViewController;
class ToolbarItem;

// The text entry's toolbar: cancel and Done and, as the opener asks, the
// history button, the contact button and (while a linked application is
// set) the bell between them, each sending its click to the entry. Main
// thread only.
class TextEntryBar
{
public:
    explicit TextEntryBar(TextViewInputViewController &entry) : m_entry(entry) {}

    // Makes the bar and places it in the entry's layout, once.
    void build(bool withHistory, bool withContact, QVBoxLayout *layout);
    // Every item on or off.
    void setItemsEnabled(bool enabled);

    SubScreenToolbar *topbar() const { return m_topbar; }
    ToolbarItem *cancelItem() const { return m_cancelItem; }
    ToolbarItem *doneItem() const { return m_doneItem; }
    ToolbarItem *historyItem() const { return m_historyItem; }
    ToolbarItem *contactItem() const { return m_contactItem; }
    ToolbarItem *bellItem() const { return m_bellItem; }

private:
    TextViewInputViewController &m_entry;
    SubScreenToolbar *m_topbar = nullptr;
    ToolbarItem *m_cancelItem = nullptr;
    ToolbarItem *m_doneItem = nullptr;
    ToolbarItem *m_historyItem = nullptr;
    ToolbarItem *m_contactItem = nullptr;
    ToolbarItem *m_bellItem = nullptr;
};
