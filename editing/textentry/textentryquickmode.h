#pragma once

class TextEntryOverlays;
class TextViewInputViewController;

// The text entry in the editor's quick mode: once the caption has gone, the
// calendar button (the edited event's calendar, which it lets the user
// change) and the to-detail button (Done, then the editor in full). Nothing
// while the entry was not opened by an editor in quick mode. Main thread
// only.
class TextEntryQuickMode
{
public:
    TextEntryQuickMode(TextViewInputViewController &entry, TextEntryOverlays &overlays)
        : m_entry(entry), m_overlays(overlays)
    {
    }

    void captionGone();
    // The calendar button anew.
    void dispCalBtn();
    void tapOkToDetail();
    void choiceCal();

private:
    TextViewInputViewController &m_entry;
    TextEntryOverlays &m_overlays;
    bool m_toDetailPending = false;
};
