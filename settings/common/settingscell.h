#pragma once

#include "toolkit/list/listrow.h"

#include <QHash>
#include <QImage>
#include <QPointer>

class CellTextLabel;
class QLabel;

// A row of the settings lists (reuse identifier "Cell" unless given): an
// optional icon, the text, and at the trailing end an accessory (a
// disclosure arrow or a check mark) or an accessory view such as a switch.
// Whoever fills it sets what it shows; prepareForReuse() clears the rest and
// hides the views added with a tag, which the filler finds again by their
// tag and shows when its row has them. Main thread only.
class SettingsCell : public ListRow
{
    Q_OBJECT
public:
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Blue };

    static constexpr int kIconSize = 29;
    static constexpr int kMargin = 15;

    static const QString &reuseId();

    explicit SettingsCell(QWidget *parent = nullptr);
    explicit SettingsCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    CellTextLabel *textLabel() const { return m_text; }

    // The icon before the text; a null image: none.
    void setImage(const QImage &image);
    QImage image() const { return m_imageSource; }
    QLabel *imageView() const { return m_image; }

    void setAccessoryType(AccessoryType type);
    AccessoryType accessoryType() const { return m_accessoryType; }
    // Stands in place of the accessory; the cell takes it over, nullptr
    // removes (deletes) the one there.
    void setAccessoryView(QWidget *view);
    QWidget *accessoryView() const { return m_accessoryView; }

    // Whether a touched row turns blue.
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // A view of the row's content found again by its tag after reuse.
    void addTaggedView(QWidget *view, int tag);
    QWidget *viewWithTag(int tag) const { return m_tagged.value(tag); }
    // A tagged view of this size standing at the trailing end, before the
    // accessory; while it shows, the text ends before it.
    void addBadgeView(QWidget *view, int tag, const QSize &size);
    void setBadgeVisible(bool visible);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class AccessoryMark;

    void layoutContent();
    void applyLook();

    QLabel *m_image;
    CellTextLabel *m_text;
    AccessoryMark *m_mark;
    QWidget *m_separator;
    QImage m_imageSource;
    AccessoryType m_accessoryType = AccessoryType::None;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Blue;
    bool m_highlighted = false;
    QHash<int, QPointer<QWidget>> m_tagged;
    QPointer<QWidget> m_badge;
    QSize m_badgeSize;
};
