#include "toolkit/overlays/bannertextlabel.h"

#include "toolkit/util/textblock.h"

#include <QPainter>

BannerTextLabel::BannerTextLabel(int maxLines, QWidget *parent) : QWidget(parent), m_maxLines(maxLines)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BannerTextLabel::setText(const QString &text)
{
    m_text = text;
    update();
}

void BannerTextLabel::setTextFont(const QFont &font)
{
    m_font = font;
    update();
}

void BannerTextLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

qreal BannerTextLabel::heightThatFits(qreal width) const
{
    return TextBlock(m_text, m_font, width).size(TextBlock::kUnbounded, m_maxLines).height();
}

void BannerTextLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    const TextBlock block(m_text, m_font, width());
    const qreal used = block.size(height(), m_maxLines).height();
    block.draw(p, QPointF(0, (height() - used) / 2), height(), m_maxLines);
}
