#include "info/moreapps/ftstarview.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPainterPath closedPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    const QPointF *p = points.begin();
    path.moveTo(*p);
    for (++p; p != points.end(); ++p)
        path.lineTo(*p);
    path.closeSubpath();
    return path;
}

} // namespace

FTStarView::FTStarView(int fillMode, QWidget *parent) : QWidget(parent), m_fillMode(fillMode)
{
    resize(kSide, kSide);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FTStarView::setFillMode(int fillMode)
{
    m_fillMode = fillMode;
    update();
}

void FTStarView::paintEvent(QPaintEvent *)
{
    static const QPainterPath outline =
        closedPath({{4.5, 0}, {5.508, 3.114}, {8.778, 3.108}, {6.126, 5.028}, {7.146, 8.142}, {4.5, 6.21},
                    {1.854, 8.142}, {2.874, 5.028}, {0.222, 3.108}, {3.492, 3.114}});
    static const QPainterPath leftHalf =
        closedPath({{4.5, 0}, {4.5, 6.21}, {1.854, 8.142}, {2.874, 5.028}, {0.222, 3.108}, {3.492, 3.114}});
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_fillMode == 2)
        p.fillPath(outline, starColor());
    else if (m_fillMode == 1)
        p.fillPath(leftHalf, starColor());
    p.strokePath(outline, QPen(starColor(), 0.5));
}
