#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarColorMark;
class QLabel;

// The colour field: a touch or a drag picks the colour under the finger,
// hue from left to right, white at the top edge to the full hue on the
// middle line and on to black at the bottom edge. The image behind is
// decoration; the colour comes from the position alone. Each pick shows in
// the sample view. Main thread only.
class ColoPickerViewController : public QWidget
{
    Q_OBJECT
public:
    static const QString &fieldImageName();

    explicit ColoPickerViewController(QWidget *parent = nullptr);

    // The view whose colour shows each pick; not owned.
    void setSuperChoicedView(CalendarColorMark *view) { m_superChoicedView = view; }
    // The last pick; none until the first touch (or after a reset).
    std::optional<QColor> choicedColor() const { return m_choicedColor; }
    void setChoicedColor(const std::optional<QColor> &color) { m_choicedColor = color; }

    // Picks at a point of this view; points outside it, and every point
    // while the view has no area, are ignored.
    void setColorWithPoint(const QPointF &point);
    // The colour at a point of a field of that size (no checks).
    static QColor colorAt(const QPointF &point, const QSizeF &size);

    QLabel *cmapView() const { return m_cmapView; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<CalendarColorMark> m_superChoicedView;
    std::optional<QColor> m_choicedColor;
    QLabel *m_cmapView;
};
