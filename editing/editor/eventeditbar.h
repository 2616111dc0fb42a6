#pragma once

class QVBoxLayout;
class QWidget;
class SubScreenToolbar;
class ToolbarItem;

// The editor's toolbar: cancel and Done and, for a new event, the contact
// item and (while a linked application is set) the bell between them; the
// editor connects their clicks. The bell shows whether the save hands the
// event over. Main thread only.
class EventEditBar
{
public:
    // screen: the editor the bar stands on.
    explicit EventEditBar(QWidget &screen) : m_screen(screen) {}

    // Makes the bar and places it in the editor's layout, once.
    void build(bool newEvent, QVBoxLayout *layout);
    void showBell(bool on);
    // Every item on or off.
    void setItemsEnabled(bool enabled);

    SubScreenToolbar *topbar() const { return m_topbar; }
    ToolbarItem *cancelItem() const { return m_cancelItem; }
    ToolbarItem *doneItem() const { return m_doneItem; }
    ToolbarItem *contactItem() const { return m_contactItem; }
    ToolbarItem *bellBtn() const { return m_bellBtn; }

private:
    QWidget &m_screen;
    SubScreenToolbar *m_topbar = nullptr;
    ToolbarItem *m_cancelItem = nullptr;
    ToolbarItem *m_doneItem = nullptr;
    ToolbarItem *m_contactItem = nullptr;
    ToolbarItem *m_bellBtn = nullptr;
};
