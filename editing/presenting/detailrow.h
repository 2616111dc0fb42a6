#pragma once

#include "toolkit/list/listrow.h"

#include <QPointer>

class QLabel;
class SectionedList;

// A row of the editor's lists in the phone's value-one style: a text at the
// leading end, a detail in grey at the trailing end, and after it an
// accessory: a disclosure chevron, a check mark, or a widget of the screen's
// (a switch, a button). Long texts end in an ellipsis; the text keeps at most
// half the row beside a detail. Texts are plain text. Rows do not swipe. Main
// thread only.
class DetailRow : public ListRow
{
    Q_OBJECT
public:
    enum class Accessory { None, DisclosureIndicator, Checkmark };

    static constexpr int kTextPixelSize = 17;
    static constexpr int kLeadingMargin = 15;
    static constexpr int kAccessoryWidth = 30;

    explicit DetailRow(const QString &reuseIdentifier, QWidget *parent = nullptr);
    // A row of the identifier from the list's pool, put back at rest, or a new one.
    static DetailRow *dequeue(SectionedList &list, const QString &reuseIdentifier);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setDetailText(const QString &text);
    QString detailText() const { return m_detail; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *detailTextLabel() const { return m_detailLabel; }

    void setAccessory(Accessory accessory);
    Accessory accessory() const { return m_accessory; }
    // A widget at the trailing end in place of the accessory, taken over by
    // the row; nullptr removes it.
    void setAccessoryView(QWidget *view);
    QWidget *accessoryView() const { return m_accessoryView; }

    // The look of the row a screen works on.
    void setSelectedLook(bool selected);
    bool hasSelectedLook() const { return m_selected; }
    // Colours of the appearance now.
    void applyLook();

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();

    QString m_text;
    QString m_detail;
    QLabel *m_textLabel;
    QLabel *m_detailLabel;
    QLabel *m_indicator;
    QWidget *m_separator;
    QPointer<QWidget> m_accessoryView;
    Accessory m_accessory = Accessory::None;
    bool m_selected = false;
};
