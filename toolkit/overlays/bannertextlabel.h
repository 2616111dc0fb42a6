#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A line of the in-app banner: plain text of at most a given number of
// lines, drawn vertically centred in its frame as the platform's labels are.
// Clicks go through it to the banner.
class BannerTextLabel : public QWidget
{
public:
    BannerTextLabel(int maxLines, QWidget *parent);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setTextFont(const QFont &font);
    QFont textFont() const { return m_font; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // The height the text takes at this width, at most its lines.
    qreal heightThatFits(qreal width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maxLines;
    QString m_text;
    QFont m_font;
    QColor m_color = Qt::white;
};
