#include "artstrokes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <cmath>

using Style = ArtPalette::Style;

namespace ArtStrokes {

namespace {

// A fine, deterministic weave for the fabric skins.
void weave(QPainter &p, const QRectF &r, const QColor &base, quint32 seed)
{
    QRandomGenerator rng(seed);
    p.save();
    p.setClipRect(r);
    for (qreal y = r.top(); y < r.bottom(); y += 1.0) {
        const qreal shade = (rng.bounded(100) - 50) / 900.0;
        p.fillRect(QRectF(r.left(), y, r.width(), 0.5), withAlpha(shade > 0 ? Qt::white : Qt::black, qAbs(shade)));
    }
    for (qreal x = r.left(); x < r.right(); x += 1.5) {
        const qreal shade = (rng.bounded(100) - 50) / 1200.0;
        p.fillRect(QRectF(x, r.top(), 0.5, r.height()), withAlpha(shade > 0 ? Qt::white : Qt::black, qAbs(shade)));
    }
    Q_UNUSED(base)
    p.restore();
}

} // namespace

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

ArtPalette styled(ArtPalette palette, Style style)
{
    palette.style = style;
    return palette;
}

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

QFont uiFont(qreal pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    return f;
}

// Roundness of controls by style.
qreal radiusFor(Style style, qreal height)
{
    switch (style) {
    case Style::Flat:
    case Style::Colors:
        return height / 2;
    case Style::Retro:
    case Style::Grid:
        return 2;
    default:
        return qMin(6.0, height / 3);
    }
}

void stitch(QPainter &p, const QRectF &r, const QColor &colour)
{
    QPen pen(withAlpha(colour, 0.8), 0.8, Qt::DashLine);
    pen.setDashPattern({3, 2});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// A background in the family's manner: horizontally uniform, so that stretched
// images stay clean between their caps.
void fillSurface(QPainter &p, const QRectF &r, const QColor &colour, const ArtPalette &pal, quint32 seed)
{
    switch (pal.style) {
    case Style::Classic: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colour.lighter(135));
        g.setColorAt(0.5, colour);
        g.setColorAt(0.51, colour.darker(112));
        g.setColorAt(1, colour.darker(130));
        p.fillRect(r, g);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 0.5), withAlpha(Qt::white, 0.45));
        break;
    }
    case Style::Simple: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colour.lighter(106));
        g.setColorAt(1, colour.darker(104));
        p.fillRect(r, g);
        break;
    }
    case Style::Grid: {
        p.fillRect(r, colour);
        p.setPen(QPen(withAlpha(mix(colour, Qt::white, 0.5), 0.35), 0.5));
        for (qreal y = r.top() + 6; y < r.bottom(); y += 6)
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        break;
    }
    case Style::Colors: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colour.lighter(112));
        g.setColorAt(1, colour);
        p.fillRect(r, g);
        p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), withAlpha(colour.darker(130), 0.6));
        break;
    }
    case Style::Designer: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, colour.lighter(125));
        g.setColorAt(1, colour.darker(110));
        p.fillRect(r, g);
        p.fillRect(QRectF(r.left(), r.bottom() - 1.5, r.width(), 1.5), withAlpha(pal.accent, 0.9));
        break;
    }
    case Style::Fabric:
        p.fillRect(r, colour);
        weave(p, r, colour, seed);
        break;
    case Style::Retro: {
        p.fillRect(r, colour);
        p.setPen(QPen(withAlpha(Qt::black, 0.06), 0.5));
        for (qreal y = r.top() + 1; y < r.bottom(); y += 2)
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        break;
    }
    case Style::Flat:
        p.fillRect(r, colour);
        break;
    }
}

void bevel(QPainter &p, const QRectF &r, bool sunken)
{
    p.setPen(QPen(sunken ? QColor(0x80, 0x80, 0x80) : Qt::white, 1));
    p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.topRight() + QPointF(-0.5, 0.5));
    p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.bottomLeft() + QPointF(0.5, -0.5));
    p.setPen(QPen(sunken ? Qt::white : QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(r.bottomLeft() + QPointF(0.5, -0.5), r.bottomRight() + QPointF(-0.5, -0.5));
    p.drawLine(r.topRight() + QPointF(-0.5, 0.5), r.bottomRight() + QPointF(-0.5, -0.5));
}

// A rounded control face in the family's manner.
void controlFace(QPainter &p, const QRectF &r, const QColor &colour, const ArtPalette &pal, quint32 seed,
                 bool pressed)
{
    const qreal radius = radiusFor(pal.style, r.height());
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.save();
    p.setClipPath(path);
    if (pal.style == Style::Retro) {
        p.fillRect(r, pressed ? colour.darker(120) : colour);
        p.restore();
        bevel(p, r, pressed);
        return;
    }
    fillSurface(p, r, pressed ? colour.darker(115) : colour, pal, seed);
    p.restore();
    p.setBrush(Qt::NoBrush);
    if (pal.style == Style::Fabric) {
        stitch(p, r.adjusted(2, 2, -2, -2), pal.accent);
    } else if (pal.style != Style::Flat) {
        p.setPen(QPen(withAlpha(pal.dark, 0.7), 0.8));
        p.drawPath(path);
    }
}

void tickMark(QPainter &p, const QRectF &r, const QColor &colour, qreal width)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.76);
    path.lineTo(r.left() + r.width() * 0.84, r.top() + r.height() * 0.26);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPainterPath starPath(const QPointF &c, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = (i % 2) ? inner : outer;
        const QPointF pt(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void arrowRight(QPainter &p, const QRectF &r, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal y = r.center().y();
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    p.drawLine(QPointF(r.right() - r.height() / 2, r.top()), QPointF(r.right(), y));
    p.drawLine(QPointF(r.right() - r.height() / 2, r.bottom()), QPointF(r.right(), y));
}

void chevron(QPainter &p, const QRectF &r, const QColor &colour, qreal width, bool right)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal x0 = right ? r.left() : r.right();
    const qreal x1 = right ? r.right() : r.left();
    p.drawLine(QPointF(x0, r.top()), QPointF(x1, r.center().y()));
    p.drawLine(QPointF(x1, r.center().y()), QPointF(x0, r.bottom()));
}

// The designer skins' little creatures.
void creature(QPainter &p, const QPointF &at, qreal size, const QString &motif, const ArtPalette &pal)
{
    p.save();
    p.translate(at);
    p.scale(size / 40.0, size / 40.0);
    p.setPen(Qt::NoPen);
    if (motif == QLatin1String("bird")) {
        p.setBrush(pal.accent);
        p.drawEllipse(QRectF(4, 12, 28, 20));
        p.drawEllipse(QRectF(22, 6, 14, 14));
        p.setBrush(pal.accent.darker(140));
        QPainterPath wing;
        wing.moveTo(8, 20);
        wing.quadTo(18, 8, 26, 22);
        wing.quadTo(16, 26, 8, 20);
        p.drawPath(wing);
        p.setBrush(QColor(0xf5, 0xb0, 0x3c));
        QPainterPath beak;
        beak.moveTo(35, 11);
        beak.lineTo(40, 13);
        beak.lineTo(35, 15);
        p.drawPath(beak);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(29, 9, 4, 4));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(30.5, 10, 2, 2));
    } else if (motif == QLatin1String("squirrel")) {
        p.setBrush(pal.accent.darker(110));
        QPainterPath tail;
        tail.moveTo(12, 34);
        tail.cubicTo(-6, 30, 0, 2, 14, 6);
        tail.cubicTo(22, 8, 16, 20, 10, 18);
        tail.cubicTo(14, 24, 18, 30, 12, 34);
        p.drawPath(tail);
        p.setBrush(pal.accent);
        p.drawEllipse(QRectF(14, 16, 18, 20));
        p.drawEllipse(QRectF(22, 8, 14, 13));
        p.drawEllipse(QRectF(24, 4, 5, 7));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(30, 12, 2.5, 2.5));
    } else {
        p.setBrush(withAlpha(pal.accent, 0.8));
        QPainterPath leaf;
        leaf.moveTo(6, 34);
        leaf.cubicTo(6, 10, 26, 4, 36, 4);
        leaf.cubicTo(36, 20, 26, 34, 6, 34);
        p.drawPath(leaf);
    }
    p.restore();
}

} // namespace ArtStrokes
