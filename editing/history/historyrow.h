#pragma once

#include "toolkit/list/listrow.h"

#include <functional>

class QLabel;
class SkinButton;

// A row of the history picker: one text in plain text, a heart button at its
// end when asked for, and a swipe to the left that deletes it: past a third
// of the row's width, or fast enough, the row slides out and asks for its
// deletion; a shorter swipe springs back. The keyboard's current row is
// marked with a tint. Main thread only.
class HistoryRow final : public ListRow
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    static constexpr int kTextPixelSize = 18;
    static constexpr int kHeartSize = 34;
    static constexpr qreal kDeleteShare = 1.0 / 3;
    static constexpr qreal kDeleteVelocity = 900;
    static constexpr int kSlideOutMs = 200;
    static QColor deleteBandColor() { return QColor(0xd0, 0x3b, 0x3b); }

    HistoryRow();

    void setText(const QString &text);
    QString text() const { return m_fullText; }
    void setHeartShown(bool shown);
    SkinButton *heartButton() const { return m_heart; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    // Called once the swipe has taken the row out.
    void setDeleteRequest(std::function<void(HistoryRow *)> request) { m_deleteRequest = std::move(request); }

    void prepareForReuse() override;
    void swipeMoved(qreal dx, qreal velocityX) override;
    void swipeEnded(qreal velocityX) override;

signals:
    void heartTapped(HistoryRow *row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void swipeOffsetDidChange(qreal offset) override;

private:
    void layoutContent();

    QLabel *m_label;
    SkinButton *m_heart;
    QWidget *m_line;
    QString m_fullText;
    bool m_current = false;
    std::function<void(HistoryRow *)> m_deleteRequest;
};
