#pragma once

#include "settings/calendars/calendarcolormark.h"

#include "toolkit/list/listrow.h"

class QGraphicsOpacityEffect;
class QLabel;

// A row of the calendar screens (reuse identifier "Cell"): the calendar's
// colour mark, its title after one blank, and a check mark at the trailing
// end. A dimmed row has light grey text and shows no highlight; what is at
// half opacity depends on the screen (its content, or the colour mark
// alone). Main thread only.
class CalendarRow : public ListRow
{
    Q_OBJECT
public:
    static const QString &reuseId();
    // A bar lets touches through to the row; a button (corner radius 5)
    // takes them itself.
    enum class MarkKind { Bar, Button };
    // What a dimmed row shows at half opacity.
    enum class DimPart { Content, ColorMark };

    // The mark's frame, in the content (or, for DimPart::ColorMark, in the
    // row itself, so that it alone dims).
    CalendarRow(MarkKind markKind, const QRect &markFrame, DimPart dimPart, QWidget *parent = nullptr);

    CalendarColorMark *colorMark() const { return m_mark; }
    QLabel *textLabel() const { return m_text; }

    // " <title>" (cut short with an ellipsis where it is too long) in the colour.
    void setCalendar(const QString &title, const QColor &color);
    QString title() const { return m_title; }
    void setChecked(bool checked);
    bool isChecked() const;
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    // The opacity the content is drawn at (1 unless dimmed as a whole).
    qreal contentOpacity() const;
    // The blue of a touched row; a dimmed row never shows it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // The colours of the rows in the light or dark appearance.
    static QColor rowBackColor();
    static QColor rowTextColor();
    static QColor highlightColor();
    static QColor dimmedTextColor() { return QColor(0xaa, 0xaa, 0xaa); }

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLook();
    void showTitle();

    CalendarColorMark *m_mark;
    QLabel *m_text;
    QLabel *m_check;
    QWidget *m_separator;
    QGraphicsOpacityEffect *m_contentOpacity = nullptr;
    QString m_title;
    bool m_dimmed = false;
    bool m_highlighted = false;
};
