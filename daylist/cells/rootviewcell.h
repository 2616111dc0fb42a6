#pragma once

#include "core/store/calendarevent.h"
#include "toolkit/list/listrow.h"

#include <functional>

class SkinButton;
class ImageView;
class TextLabel;

// The row of one event on a day list: the views the list fills (RowContent)
// and lays out. It has no behaviour of its own; the swipe cell of the row
// actions derives from it. The views stay with a row in the reuse pool until
// the list fills it again.
class RootViewCell : public ListRow
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    static constexpr int kRowHeight = 44;
    static constexpr int kStarSize = 44;
    // The view tag of a row never dressed for a skin (no skin has the number).
    static constexpr qint64 kUndressedTag = 9999;

    explicit RootViewCell(QWidget *parent = nullptr);

    TextLabel *lblDate() const { return m_lblDate; }
    TextLabel *lblName() const { return m_lblName; }
    TextLabel *lblNote() const { return m_lblNote; }
    SkinButton *btn1() const { return m_btn1; }
    SkinButton *btn2() const { return m_btn2; }
    SkinButton *btnStar() const { return m_btnStar; }
    ImageView *imgV1() const { return m_imgV1; }
    ImageView *bgimgV1() const { return m_bgimgV1; }
    ImageView *bgimgV2() const { return m_bgimgV2; }

    // The row showed a ticked event when last filled.
    bool flgChecked() const { return m_flgChecked; }
    void setFlgChecked(bool checked) { m_flgChecked = checked; }

    // The occurrence the row was last filled with (null for none): what its
    // actions act on, whatever place the row has come to since.
    const CalendarEvent &shownEvent() const { return m_shownEvent; }
    void setShownEvent(const CalendarEvent &event) { m_shownEvent = event; }

    // The skin number the row was last dressed for.
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // Layout choices of the list: the thin or wide colour bar, the notes line.
    void setThinColorBar(bool thin);
    bool hasThinColorBar() const { return m_thinBar; }
    void setNotesShown(bool shown);
    bool notesShown() const { return m_notesShown; }
    void setSeparatorShown(bool shown);

    // The whole row's opacity (a row opened from the list is dimmed).
    void setRowAlpha(qreal alpha);
    qreal rowAlpha() const;
    // done runs when the fade ends.
    void animateRowAlpha(qreal alpha, int durationMs, std::function<void()> done = {});

    // A row handed out again takes its new place at full strength: the dim
    // of an opening belongs to the place it was opened from.
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The key of the row's opacity animations.
    static const QString kRowAlphaKey;

    void layoutContent();

    TextLabel *m_lblDate;
    TextLabel *m_lblName;
    TextLabel *m_lblNote;
    SkinButton *m_btn1;
    SkinButton *m_btn2;
    SkinButton *m_btnStar;
    ImageView *m_imgV1;
    ImageView *m_bgimgV1;
    ImageView *m_bgimgV2;
    QWidget *m_separator;
    bool m_flgChecked = false;
    CalendarEvent m_shownEvent;
    qint64 m_tag = kUndressedTag;
    bool m_thinBar = false;
    bool m_notesShown = false;
};
