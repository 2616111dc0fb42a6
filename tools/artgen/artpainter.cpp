#include "artpainter.h"

#include "toolkit/style/contrastratio.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

using Style = ArtPalette::Style;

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

QFont uiFont(qreal pixelSize, bool bold = true)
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
                 bool pressed = false)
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

struct Canvas
{
    QPainter &p;
    QRectF r;
    const ArtEntry &e;
    const ArtPalette &pal;
    quint32 seed;
};

// How far the skin's header texts are from readable over a top bar surface
// of that colour: 1 or more is readable, that is 4.5:1 for the weekday and
// year-month and 3:1 for the large day number (with a little to spare). The
// surface is seen as a screen shows it, at twice its size, in cells of 2 x 2
// points (about a stroke of the text), above the bottom edge's bands.
double headerReadability(const Canvas &c, const QColor &colour)
{
    QImage probe(c.r.size().toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::black);
    QPainter q(&probe);
    q.scale(2, 2);
    fillSurface(q, c.r, colour, c.pal, c.seed);
    q.end();
    const QImage cells = probe.scaled(probe.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double worst = 100;
    for (int y = 0; y < cells.height() - 2; ++y)
        for (int x = 0; x < cells.width(); ++x) {
            const QColor back = cells.pixelColor(x, y);
            worst = std::min({worst, ContrastRatio::of(c.pal.headerInk, back) / 4.6,
                              ContrastRatio::of(c.pal.dateInk, back) / 3.1});
        }
    return worst;
}

// The colour of a top bar's surface: the family's colour, taken darker (for
// light header text) or lighter (for dark text) in small steps until the
// skin's header texts are readable over it; the other way when that way
// cannot get there.
QColor readableBarColour(const Canvas &c)
{
    const QColor base = c.pal.base;
    if (!c.pal.headerInk.isValid() || headerReadability(c, base) >= 1)
        return base;
    const bool lightInk = ContrastRatio::luminance(c.pal.headerInk) > ContrastRatio::luminance(base);
    for (const bool darker : {lightInk, !lightInk}) {
        QColor colour = base;
        for (int step = 0; step < 120; ++step) {
            colour = darker ? colour.darker(103) : colour.lighter(103);
            if (headerReadability(c, colour) >= 1)
                return colour;
        }
    }
    std::fprintf(stderr, "no readable top bar for %s\n", qPrintable(c.e.name));
    return base;
}

// Top bars: the family surface (as dark or light as its header text needs),
// a hairline at the bottom, and decoration that never crosses the header's
// text: the creature perches in the band above it (the phone bars'
// status-bar band; on the wide bars inside their right cap), the stitching
// is a dark thread, the retro title strip's edge a light one.
void drawTopBar(Canvas &c)
{
    fillSurface(c.p, c.r, readableBarColour(c), c.pal, c.seed);
    c.p.fillRect(QRectF(c.r.left(), c.r.bottom() - 0.5, c.r.width(), 0.5), withAlpha(c.pal.dark, 0.9));
    if (c.pal.style == Style::Designer)
        creature(c.p, QPointF(c.r.width() - 118, -1), 22, c.pal.motif, c.pal);
    if (c.pal.style == Style::Fabric)
        stitch(c.p, QRectF(c.r.left() - 2, c.r.top() + 22, c.r.width() + 4, c.r.height() - 26), c.pal.dark);
    if (c.pal.style == Style::Retro) {
        c.p.fillRect(QRectF(c.r.left(), c.r.top(), c.r.width(), 20), QColor(0xee, 0xee, 0xee));
        c.p.fillRect(QRectF(c.r.left(), c.r.top() + 20, c.r.width(), 0.5), QColor(0x88, 0x88, 0x88));
    }
}

// The show-ticked switch: a pill whose knob sits right when on.
void drawSwitch(Canvas &c, bool on, bool highlighted)
{
    const QRectF pill = c.r.adjusted(6, c.r.height() * 0.22, -6, -c.r.height() * 0.22);
    QColor track = on ? c.pal.accent : mix(c.pal.base, Qt::white, 0.45);
    if (c.pal.style == Style::Flat && c.pal.base.lightness() > 200)
        track = on ? c.pal.accent : QColor(0xd0, 0xd0, 0xd4);
    if (c.pal.style == Style::Grid)
        track = on ? mix(c.pal.accent, c.pal.base, 0.2) : mix(c.pal.base, Qt::white, 0.35);
    controlFace(c.p, pill, track, c.pal, c.seed, highlighted);
    const qreal d = pill.height() - 4;
    const QRectF knob(on ? pill.right() - d - 2 : pill.left() + 2, pill.top() + 2, d, d);
    c.p.setPen(QPen(withAlpha(Qt::black, 0.25), 0.6));
    c.p.setBrush(highlighted ? QColor(0xe8, 0xe8, 0xe8) : Qt::white);
    const qreal radius = radiusFor(c.pal.style, d);
    c.p.drawRoundedRect(knob, radius, radius);
    const QColor glyph = on ? track.darker(130) : QColor(0x99, 0x99, 0x99);
    if (on)
        tickMark(c.p, knob.adjusted(d * 0.2, d * 0.2, -d * 0.2, -d * 0.2), glyph, 1.6);
    else {
        c.p.setPen(QPen(glyph, 1.4, Qt::SolidLine, Qt::RoundCap));
        c.p.drawLine(QPointF(knob.left() + d * 0.3, knob.center().y()), QPointF(knob.right() - d * 0.3, knob.center().y()));
    }
    if (highlighted) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(withAlpha(Qt::white, 0.25));
        c.p.drawRoundedRect(pill, radiusFor(c.pal.style, pill.height()), radiusFor(c.pal.style, pill.height()));
    }
}

void drawAdd(Canvas &c)
{
    const qreal s = qMin(c.r.width(), c.r.height()) - 2;
    const QRectF face(c.r.center().x() - s / 2, c.r.center().y() - s / 2, s, s);
    QColor colour = c.pal.style == Style::Flat ? withAlpha(Qt::white, 0.22) : mix(c.pal.base, Qt::white, 0.2);
    if (c.pal.style == Style::Flat && c.pal.base.lightness() > 200)
        colour = c.pal.accent;
    if (c.pal.style == Style::Designer)
        creature(c.p, face.topLeft() + QPointF(-2, 2), s * 0.6, c.pal.motif, c.pal);
    // The plus in white or in the family's ink, whichever stands out more from
    // every shade of the face (3:1 at least: a face too light for both is
    // taken darker); a see-through face takes the dark bar's colour: white.
    const auto against = [&](const QColor &glyph, const QColor &back) {
        return std::min(ContrastRatio::of(glyph, back.lighter(135)), ContrastRatio::of(glyph, back.darker(130)));
    };
    const QColor white(Qt::white);
    if (colour.alphaF() == 1) {
        for (int step = 0; step < 40 && std::max(against(white, colour), against(c.pal.ink, colour)) < 3.2; ++step)
            colour = colour.darker(104);
    }
    controlFace(c.p, face, colour, c.pal, c.seed);
    const QColor ink =
        colour.alphaF() < 1 || against(white, colour) >= against(c.pal.ink, colour) ? white : c.pal.ink;
    c.p.setPen(QPen(ink, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    const QPointF m = face.center();
    c.p.drawLine(QPointF(m.x() - s * 0.25, m.y()), QPointF(m.x() + s * 0.25, m.y()));
    c.p.drawLine(QPointF(m.x(), m.y() - s * 0.25), QPointF(m.x(), m.y() + s * 0.25));
}

void drawSection(Canvas &c)
{
    QColor colour = c.pal.base.darker(110);
    if (c.pal.style == Style::Flat)
        colour = c.pal.base.lightness() > 200 ? QColor(0xf0, 0xf0, 0xf0) : c.pal.base;
    if (c.pal.style == Style::Grid)
        colour = QColor(0x3a, 0x3a, 0x3a);
    if (c.pal.style == Style::Retro)
        colour = QColor(0xcc, 0xcc, 0xdd);
    if (c.pal.style == Style::Designer)
        colour = QColor(0xe9, 0xdc, 0xc0);
    fillSurface(c.p, c.r, colour, c.pal, c.seed);
    c.p.fillRect(QRectF(c.r.left(), c.r.bottom() - 0.5, c.r.width(), 0.5), withAlpha(c.pal.dark, 0.6));
    if (c.pal.style == Style::Fabric)
        stitch(c.p, QRectF(c.r.left() - 2, c.r.top() + 2, c.r.width() + 4, c.r.height() - 4), c.pal.accent);
    if (c.pal.style == Style::Designer)
        c.p.fillRect(QRectF(c.r.left() + 6, c.r.top() + 5, 3, c.r.height() - 10), c.pal.accent);
}

// Cell backgrounds by state; the tint runs the whole width, decoration stays
// in the first 100 points (the left cap of stretched cells).
void drawCell(Canvas &c, int state)
{
    static const QColor tints[] = {QColor(), QColor(0xff, 0xd7, 0xd2), QColor(0xff, 0xf2, 0xc2), QColor(0xe2, 0xe2, 0xe2)};
    QColor back = c.pal.light;
    if (state > 0)
        back = mix(c.pal.light, tints[state], 0.85);
    if (c.pal.style == Style::Classic && c.pal.base.lightness() < 70 && state == 0)
        back = QColor(0xf6, 0xef, 0xe1);
    fillSurface(c.p, c.r, back, c.pal.style == Style::Classic ? styled(c.pal, Style::Simple) : c.pal, c.seed);
    if (c.pal.style == Style::Classic && c.e.name.contains(QStringLiteral("mini3"))) {
        // Japanese paper: soft fibres.
        QRandomGenerator rng(c.seed);
        c.p.setPen(QPen(withAlpha(QColor(0xb8, 0xa0, 0x80), 0.25), 0.4));
        for (int i = 0; i < 60; ++i) {
            const QPointF a(rng.bounded(c.r.width()), rng.bounded(c.r.height()));
            c.p.drawLine(a, a + QPointF(rng.bounded(8.0) - 4, rng.bounded(4.0) - 2));
        }
    }
    c.p.fillRect(QRectF(c.r.left(), c.r.bottom() - 0.5, c.r.width(), 0.5), withAlpha(c.pal.dark, 0.25));
    if (state > 0) {
        static const QColor bars[] = {QColor(), QColor(0xe0, 0x3a, 0x2f), QColor(0xf0, 0xb4, 0x10), QColor(0x99, 0x99, 0x99)};
        c.p.fillRect(QRectF(c.r.left(), c.r.top(), 3, c.r.height()), bars[state]);
    }
    if (c.pal.style == Style::Retro) {
        bevel(c.p, c.r.adjusted(0, 0, 0, 0), false);
        c.p.fillRect(QRectF(c.r.left() + 4, c.r.top() + 4, 2, c.r.height() - 8), withAlpha(c.pal.accent, 0.35));
    }
    if (c.pal.style == Style::Grid) {
        c.p.setPen(QPen(withAlpha(Qt::black, 0.08), 0.5));
        for (qreal x = 11; x < c.r.width(); x += 11)
            c.p.drawLine(QPointF(x, 0), QPointF(x, c.r.height()));
    }
}

void drawTick(Canvas &c, bool on)
{
    const qreal s = 24;
    const QRectF box(c.r.center().x() - s / 2, c.r.center().y() - s / 2, s, s);
    QColor accent = c.pal.accent;
    if (c.pal.style == Style::Grid || c.pal.style == Style::Flat)
        accent = c.pal.style == Style::Flat ? QColor(0x4c, 0xc2, 0x6a) : QColor(0xf0, 0x8a, 0x24);
    if (c.pal.style == Style::Classic)
        accent = QColor(0x3c, 0xa0, 0x48);
    if (c.pal.style == Style::Fabric)
        accent = mix(c.pal.base, QColor(0x9a, 0x7a, 0x52), 0.7);
    c.p.setRenderHint(QPainter::Antialiasing);
    if (c.pal.style == Style::Retro) {
        c.p.fillRect(box, Qt::white);
        bevel(c.p, box, true);
        if (on) {
            c.p.setPen(QPen(Qt::black, 2));
            c.p.drawLine(box.topLeft() + QPointF(5, 5), box.bottomRight() - QPointF(5, 5));
            c.p.drawLine(box.topRight() + QPointF(-5, 5), box.bottomLeft() + QPointF(5, -5));
        }
        return;
    }
    const bool round = c.pal.style == Style::Flat || c.pal.style == Style::Colors || c.pal.style == Style::Designer;
    c.p.setPen(QPen(on ? accent.darker(115) : withAlpha(c.pal.ink, 0.45), 1.4));
    c.p.setBrush(on ? accent : withAlpha(Qt::white, 0.9));
    if (round)
        c.p.drawEllipse(box);
    else
        c.p.drawRoundedRect(box, 4, 4);
    if (c.pal.style == Style::Fabric)
        stitch(c.p, box.adjusted(2.5, 2.5, -2.5, -2.5), on ? Qt::white : c.pal.dark);
    if (on)
        tickMark(c.p, box.adjusted(4, 4, -4, -4), Qt::white, 2.4);
}

void drawPostpone(Canvas &c)
{
    const qreal s = 26;
    const QRectF face(c.r.center().x() - s / 2, c.r.center().y() - s / 2, s, s);
    QColor colour = c.pal.style == Style::Flat ? QColor(0x38, 0xb2, 0xd8) : mix(c.pal.base, c.pal.accent, 0.3);
    if (c.pal.style == Style::Retro)
        colour = QColor(0xcc, 0xcc, 0xcc);
    if (c.pal.style == Style::Classic)
        colour = QColor(0x4a, 0x7a, 0xc0);
    if (c.pal.style == Style::Fabric)
        colour = mix(c.pal.base, QColor(0x8a, 0x6a, 0x50), 0.6);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(colour);
    if (c.pal.style == Style::Retro || c.pal.style == Style::Grid) {
        c.p.drawRect(face);
        if (c.pal.style == Style::Retro)
            bevel(c.p, face, false);
    } else {
        c.p.drawEllipse(face);
    }
    const QColor ink = colour.lightness() > 170 ? QColor(0x30, 0x30, 0x30) : Qt::white;
    // A clock hand turning into an arrow: "later".
    c.p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(Qt::NoBrush);
    const QRectF dial = face.adjusted(6, 6, -6, -6);
    c.p.drawArc(dial, 90 * 16, -270 * 16);
    c.p.drawLine(dial.center(), QPointF(dial.center().x(), dial.top() + 3));
    c.p.drawLine(dial.center(), QPointF(dial.center().x() + 3.5, dial.center().y()));
    c.p.drawLine(QPointF(dial.left() - 2, dial.center().y() - 3), QPointF(dial.left(), dial.center().y()));
    c.p.drawLine(QPointF(dial.left() + 2.5, dial.center().y() - 2.5), QPointF(dial.left(), dial.center().y()));
}

void drawStar(Canvas &c, bool on, bool disabled = false)
{
    const QPainterPath star = starPath(c.r.center() + QPointF(0, 0.8), c.r.width() * 0.45, c.r.width() * 0.19);
    const QColor gold = c.pal.style == Style::Flat ? QColor(0xff, 0xc1, 0x07) : QColor(0xf5, 0xb3, 0x1b);
    // A dark outline holds the star against light, yellow and red rows; its
    // gold or pale body against dark ones.
    if (disabled) {
        // A star that cannot be set: grey, with a dashed edge.
        c.p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1.2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        c.p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    } else if (on) {
        c.p.setPen(QPen(QColor(0x3a, 0x24, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QLinearGradient g(c.r.topLeft(), c.r.bottomLeft());
        g.setColorAt(0, gold.lighter(125));
        g.setColorAt(1, gold);
        c.p.setBrush(g);
    } else {
        c.p.setPen(QPen(QColor(0x3c, 0x3c, 0x3c), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.p.setBrush(withAlpha(Qt::white, 0.6));
    }
    c.p.drawPath(star);
}

// The editor's toolbar glyphs, drawn in one colour: the toolbar tints them.
// The bell that is on is filled and rings; a contact is a head and shoulders;
// the bookmarks are an open book.
void drawToolbarGlyph(Canvas &c)
{
    const QRectF r = c.r.adjusted(3, 3, -3, -3);
    c.p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (c.e.role == QLatin1String("bell_on")) {
        const QRectF b = r.adjusted(4, 1, -4, 0);
        QPainterPath bell;
        bell.moveTo(b.left(), b.bottom() - 4);
        bell.cubicTo(b.left() + 3, b.bottom() - 8, b.left() + 1, b.top() + 2, b.center().x(), b.top() + 2);
        bell.cubicTo(b.right() - 1, b.top() + 2, b.right() - 3, b.bottom() - 8, b.right(), b.bottom() - 4);
        bell.closeSubpath();
        c.p.setBrush(Qt::black);
        c.p.drawPath(bell);
        c.p.drawEllipse(QPointF(b.center().x(), b.bottom() - 1.5), 2, 2);
        c.p.setBrush(Qt::NoBrush);
        for (const qreal side : {-1.0, 1.0}) {
            const qreal x = side < 0 ? r.left() + 1 : r.right() - 1;
            c.p.drawLine(QPointF(x, r.top() + 5), QPointF(x, r.top() + 9));
            c.p.drawLine(QPointF(x + side * -1.5, r.top() + 2), QPointF(x + side * 1.0, r.top() + 3.5));
        }
    } else if (c.e.role == QLatin1String("contact")) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(Qt::black);
        const qreal head = r.width() * 0.36;
        c.p.drawEllipse(QRectF(r.center().x() - head / 2, r.top() + 1, head, head));
        QPainterPath body;
        body.moveTo(r.left() + 2, r.bottom());
        body.cubicTo(r.left() + 2, r.center().y() + 1, r.right() - 2, r.center().y() + 1, r.right() - 2, r.bottom());
        body.closeSubpath();
        c.p.drawPath(body);
    } else if (c.e.role == QLatin1String("bookmarks")) {
        const QRectF b = r.adjusted(0, 3, 0, -2);
        for (const qreal side : {-1.0, 1.0}) {
            const qreal outer = side < 0 ? b.left() : b.right();
            QPainterPath page;
            page.moveTo(b.center().x(), b.top() + 2);
            page.quadTo((b.center().x() + outer) / 2, b.top() - 1, outer, b.top() + 1);
            page.lineTo(outer, b.bottom() - 1);
            page.quadTo((b.center().x() + outer) / 2, b.bottom() - 3, b.center().x(), b.bottom());
            page.closeSubpath();
            c.p.drawPath(page);
        }
    }
}

void drawPanel(Canvas &c, bool second)
{
    QColor back = c.pal.style == Style::Flat ? QColor(0x2f, 0x3b, 0x45) : c.pal.light;
    if (c.pal.style == Style::Classic)
        back = QColor(0xfb, 0xf6, 0xe6);
    const QRectF face = c.r.adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(face, 10, 10);
    c.p.save();
    c.p.setClipPath(path);
    fillSurface(c.p, face, back, c.pal.style == Style::Classic ? styled(c.pal, Style::Simple) : c.pal, c.seed);
    if (c.pal.style == Style::Classic || second) {
        // Ruled note paper.
        c.p.setPen(QPen(withAlpha(c.pal.style == Style::Flat ? Qt::white : QColor(0x6a, 0x9a, 0xc8), 0.25), 0.6));
        for (qreal y = face.top() + 28; y < face.bottom(); y += 22)
            c.p.drawLine(QPointF(face.left(), y), QPointF(face.right(), y));
    }
    if (c.pal.style == Style::Classic)
        c.p.fillRect(QRectF(face.left() + 24, face.top(), 1, face.height()), withAlpha(QColor(0xe0, 0x60, 0x60), 0.5));
    c.p.restore();
    c.p.setPen(QPen(withAlpha(c.pal.dark, 0.5), 1));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(path);
    if (c.pal.style == Style::Fabric)
        stitch(c.p, face.adjusted(5, 5, -5, -5), c.pal.accent);
}

QColor buttonColour(const QString &role)
{
    if (role.endsWith(QLatin1String("blue")))
        return QColor(0x3b, 0x8e, 0xde);
    if (role.endsWith(QLatin1String("red")))
        return QColor(0xe0, 0x4f, 0x45);
    if (role.endsWith(QLatin1String("yellow")))
        return QColor(0xf2, 0xc0, 0x29);
    return QColor(0xa8, 0xa8, 0xac);
}

void drawMenuButton(Canvas &c)
{
    const QColor colour = buttonColour(c.e.role);
    const QRectF face = c.r.adjusted(1.5, 1.5, -1.5, -1.5);
    if (c.pal.style == Style::Flat) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(colour);
        c.p.drawRoundedRect(face, 4, 4);
        return;
    }
    ArtPalette look = c.pal;
    look.style = Style::Classic;
    controlFace(c.p, face, colour, look, c.seed);
}

// A sticky note with a turned-up corner.
void drawNote(Canvas &c)
{
    const QColor colour = mix(buttonColour(c.e.role), Qt::white, 0.35);
    const QRectF face = c.r.adjusted(2, 2, -2, -3);
    QPainterPath path;
    path.moveTo(face.topLeft());
    path.lineTo(face.topRight());
    path.lineTo(face.right(), face.bottom() - 8);
    path.lineTo(face.right() - 8, face.bottom());
    path.lineTo(face.bottomLeft());
    path.closeSubpath();
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(withAlpha(Qt::black, 0.18));
    c.p.drawPath(path.translated(1, 1.5));
    c.p.setBrush(colour);
    c.p.drawPath(path);
    c.p.fillRect(QRectF(face.left(), face.top(), face.width(), 5), withAlpha(buttonColour(c.e.role), 0.8));
    QPainterPath fold;
    fold.moveTo(face.right(), face.bottom() - 8);
    fold.lineTo(face.right() - 8, face.bottom() - 8);
    fold.lineTo(face.right() - 8, face.bottom());
    fold.closeSubpath();
    c.p.setBrush(colour.darker(120));
    c.p.drawPath(fold);
}

void drawSmallGlyph(Canvas &c)
{
    const QColor ink = c.pal.style == Style::Flat ? Qt::white : c.pal.ink;
    c.p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(Qt::NoBrush);
    const QRectF r = c.r.adjusted(3, 3, -3, -3);
    if (c.e.role == QLatin1String("bell")) {
        QPainterPath bell;
        bell.moveTo(r.left() + 2, r.bottom() - 4);
        bell.cubicTo(r.left() + 5, r.bottom() - 8, r.left() + 3, r.top() + 2, r.center().x(), r.top() + 2);
        bell.cubicTo(r.right() - 3, r.top() + 2, r.right() - 5, r.bottom() - 8, r.right() - 2, r.bottom() - 4);
        bell.closeSubpath();
        c.p.drawPath(bell);
        c.p.drawEllipse(QPointF(r.center().x(), r.bottom() - 1.5), 2, 2);
    } else if (c.e.role == QLatin1String("balloon")) {
        QPainterPath b;
        b.addRoundedRect(QRectF(r.left(), r.top() + 1, r.width(), r.height() - 6), 5, 5);
        c.p.drawPath(b);
        c.p.drawLine(QPointF(r.left() + 5, r.bottom() - 5), QPointF(r.left() + 3, r.bottom()));
        c.p.drawLine(QPointF(r.left() + 3, r.bottom()), QPointF(r.left() + 10, r.bottom() - 5));
    } else if (c.e.role == QLatin1String("countdown")) {
        c.p.drawEllipse(r);
        c.p.drawLine(r.center(), QPointF(r.center().x(), r.top() + 4));
        c.p.drawLine(r.center(), QPointF(r.right() - 5, r.center().y() + 2));
    } else if (c.e.role == QLatin1String("enk_icon")) {
        c.p.drawRoundedRect(r.adjusted(0, 2, 0, 0), 2, 2);
        c.p.drawLine(QPointF(r.left(), r.top() + 7), QPointF(r.right(), r.top() + 7));
        arrowRight(c.p, QRectF(r.left() + 4, r.top() + 10, r.width() - 8, 6), c.pal.accent, 1.6);
    } else if (c.e.role == QLatin1String("cancel")) {
        // A disc with a cross cut out of it, in one colour: the toolbar tints it.
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(Qt::black);
        c.p.drawEllipse(r);
        c.p.setCompositionMode(QPainter::CompositionMode_Clear);
        c.p.setPen(QPen(Qt::black, 2.4, Qt::SolidLine, Qt::RoundCap));
        const QRectF x = r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
        c.p.drawLine(x.topLeft(), x.bottomRight());
        c.p.drawLine(x.topRight(), x.bottomLeft());
        c.p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (c.e.role == QLatin1String("heart")) {
        // Two lobes and a point, in a red that reads on white and on dark bars.
        const QRectF h = c.r.adjusted(c.r.width() * 0.18, c.r.height() * 0.22, -c.r.width() * 0.18,
                                      -c.r.height() * 0.18);
        QPainterPath heart;
        heart.moveTo(h.center().x(), h.bottom());
        heart.cubicTo(h.left() - h.width() * 0.05, h.top() + h.height() * 0.55, h.left(), h.top() - h.height() * 0.1,
                      h.center().x(), h.top() + h.height() * 0.22);
        heart.cubicTo(h.right(), h.top() - h.height() * 0.1, h.right() + h.width() * 0.05,
                      h.top() + h.height() * 0.55, h.center().x(), h.bottom());
        c.p.setPen(QPen(QColor(0x9c, 0x1c, 0x2e), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.p.setBrush(QColor(0xe2, 0x3b, 0x55));
        c.p.drawPath(heart);
    } else if (c.e.role == QLatin1String("marker")) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor(0x50, 0x50, 0x55));
        QPainterPath tri;
        tri.moveTo(c.r.left() + 1, c.r.top() + 1);
        tri.lineTo(c.r.right() - 1, c.r.center().y());
        tri.lineTo(c.r.left() + 1, c.r.bottom() - 1);
        tri.closeSubpath();
        c.p.drawPath(tri);
    }
}

// The colour field: hue from left to right, white at the top, the full hue
// on the middle line, black at the bottom.
void drawColorField(Canvas &c)
{
    QLinearGradient hues(c.r.topLeft(), c.r.topRight());
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(float(i % 6) / 6.0f, 1.0f, 1.0f));
    c.p.fillRect(c.r, hues);
    const qreal middle = c.r.center().y();
    QLinearGradient light(QPointF(0, c.r.top()), QPointF(0, middle));
    light.setColorAt(0, Qt::white);
    light.setColorAt(1, QColor(255, 255, 255, 0));
    c.p.fillRect(QRectF(c.r.left(), c.r.top(), c.r.width(), middle - c.r.top()), light);
    QLinearGradient dark(QPointF(0, middle), QPointF(0, c.r.bottom()));
    dark.setColorAt(0, QColor(0, 0, 0, 0));
    dark.setColorAt(1, Qt::black);
    c.p.fillRect(QRectF(c.r.left(), middle, c.r.width(), c.r.bottom() - middle), dark);
}

// The postpone menu's page arrows: a chevron in a round face.
void drawPageArrow(Canvas &c, bool next)
{
    const bool flat = c.pal.style == Style::Flat;
    const qreal d = std::min(c.r.width(), c.r.height()) - 6;
    const QRectF face(c.r.center().x() - d / 2, c.r.center().y() - d / 2, d, d);
    c.p.setPen(flat ? Qt::NoPen : QPen(withAlpha(c.pal.dark, 0.6), 1));
    c.p.setBrush(flat ? withAlpha(Qt::white, 0.22) : mix(c.pal.light, Qt::white, 0.4));
    c.p.drawEllipse(face);
    const qreal w = d * 0.22;
    const qreal h = d * 0.46;
    const QRectF mark(face.center().x() - w / 2 + (next ? 1 : -1), face.center().y() - h / 2, w, h);
    chevron(c.p, mark, flat ? Qt::white : c.pal.ink, 2.6, next);
}

// The copy mode's check box: readable on a light paper and on a dark panel.
void drawCheckbox(Canvas &c, bool on)
{
    const QRectF box = c.r.adjusted(3, 3, -3, -3);
    c.p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.4));
    c.p.setBrush(Qt::white);
    c.p.drawRoundedRect(box, 3, 3);
    if (on)
        tickMark(c.p, box.adjusted(1, 1, -1, -1), QColor(0x2e, 0x9e, 0x48), 2.6);
}

void drawCalendarCell(Canvas &c)
{
    const bool flat = c.pal.style == Style::Flat;
    const QRectF face = c.r.adjusted(1.5, 1.5, -1.5, -1.5);
    QColor colour = flat ? QColor(0xf4, 0xf6, 0xf4) : QColor(0xfa, 0xf6, 0xee);
    // Today and the selected day carry white titles, and in Japanese the
    // orange of a holiday or the light blue of a Saturday: dark enough for
    // all three to reach 4.5:1.
    if (c.e.role == QLatin1String("cal_today"))
        colour = flat ? QColor(0x25, 0x55, 0x14) : QColor(0x8a, 0x26, 0x10);
    if (c.e.role == QLatin1String("cal_select"))
        colour = flat ? QColor(0x0c, 0x4c, 0x60) : QColor(0x2c, 0x47, 0x7a);
    if (c.e.role == QLatin1String("cal_top")) {
        fillSurface(c.p, c.r, flat ? QColor(0x4a, 0x4a, 0x4a) : QColor(0x5a, 0x45, 0x38),
                    flat ? c.pal : styled(c.pal, Style::Classic), c.seed);
        return;
    }
    c.p.setPen(flat ? Qt::NoPen : QPen(QColor(0xd8, 0xcc, 0xb8), 0.8));
    c.p.setBrush(colour);
    if (flat && c.e.role != QLatin1String("cal_day"))
        c.p.drawEllipse(face.adjusted(3, 3, -3, -3));
    else
        c.p.drawRoundedRect(face, flat ? 2 : 5, flat ? 2 : 5);
}

// Tab glyphs: line drawings of calendar pages and controls.
void drawTab(Canvas &c)
{
    const QColor ink = c.pal.ink;
    const QString role = c.e.role;
    c.p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(Qt::NoBrush);
    const QRectF r = c.r.adjusted(4, 4, -4, -4);
    auto page = [&](const QString &label) {
        c.p.drawRoundedRect(r.adjusted(1, 2, -1, 0), 3, 3);
        c.p.fillRect(QRectF(r.left() + 1, r.top() + 2, r.width() - 2, 5), ink);
        c.p.drawLine(QPointF(r.left() + 6, r.top()), QPointF(r.left() + 6, r.top() + 4));
        c.p.drawLine(QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 4));
        if (!label.isEmpty()) {
            c.p.setFont(uiFont(11));
            c.p.drawText(QRectF(r.left(), r.top() + 7, r.width(), r.height() - 7), Qt::AlignCenter, label);
        }
    };
    if (role == QLatin1String("tab_today")) {
        page(QString());
        c.p.setBrush(ink);
        c.p.drawEllipse(QPointF(r.center().x(), r.center().y() + 3), 3.5, 3.5);
    } else if (role == QLatin1String("tab_yesterday"))
        page(QStringLiteral("-1"));
    else if (role == QLatin1String("tab_tomorrow"))
        page(QStringLiteral("+1"));
    else if (role == QLatin1String("tab_in2days"))
        page(QStringLiteral("+2"));
    else if (role == QLatin1String("tab_prev"))
        chevron(c.p, QRectF(r.center().x() - 4, r.top() + 3, 8, r.height() - 6), ink, 2.4, false);
    else if (role == QLatin1String("tab_next"))
        chevron(c.p, QRectF(r.center().x() - 4, r.top() + 3, 8, r.height() - 6), ink, 2.4, true);
    else if (role == QLatin1String("tab_plus")) {
        c.p.drawEllipse(r);
        c.p.drawLine(QPointF(r.center().x(), r.top() + 5), QPointF(r.center().x(), r.bottom() - 5));
        c.p.drawLine(QPointF(r.left() + 5, r.center().y()), QPointF(r.right() - 5, r.center().y()));
    } else if (role == QLatin1String("tab_filter")) {
        QPainterPath funnel;
        funnel.moveTo(r.left() + 1, r.top() + 3);
        funnel.lineTo(r.right() - 1, r.top() + 3);
        funnel.lineTo(r.center().x() + 2.5, r.center().y() + 1);
        funnel.lineTo(r.center().x() + 2.5, r.bottom() - 1);
        funnel.lineTo(r.center().x() - 2.5, r.bottom() - 4);
        funnel.lineTo(r.center().x() - 2.5, r.center().y() + 1);
        funnel.closeSubpath();
        c.p.drawPath(funnel);
    } else if (role == QLatin1String("tab_settings")) {
        const QPointF m = r.center();
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            c.p.drawLine(m + QPointF(std::cos(a) * 7, std::sin(a) * 7), m + QPointF(std::cos(a) * 10.5, std::sin(a) * 10.5));
        }
        c.p.drawEllipse(m, 7, 7);
        c.p.drawEllipse(m, 2.8, 2.8);
    }
}

void drawSideButton(Canvas &c)
{
    const QRectF face = c.r.adjusted(1, 1, -1, -1);
    c.p.setPen(QPen(c.pal.dark, 0.6));
    c.p.setBrush(c.pal.base);
    c.p.drawRoundedRect(face, 5, 5);
    static const QHash<QString, QString> labels{{QStringLiteral("side_all"), QStringLiteral("ALL")},
                                                {QStringLiteral("side_now"), QStringLiteral("NOW")},
                                                {QStringLiteral("side_asa"), QStringLiteral("AM")},
                                                {QStringLiteral("side_hiru"), QStringLiteral("PM")},
                                                {QStringLiteral("side_night"), QStringLiteral("EVE")}};
    static const QHash<QString, QColor> dots{{QStringLiteral("side_all"), QColor(0x9a, 0x9a, 0xa0)},
                                             {QStringLiteral("side_now"), QColor(0xe0, 0x4f, 0x45)},
                                             {QStringLiteral("side_asa"), QColor(0xf2, 0xb1, 0x29)},
                                             {QStringLiteral("side_hiru"), QColor(0x3b, 0x8e, 0xde)},
                                             {QStringLiteral("side_night"), QColor(0x6a, 0x4c, 0xb8)}};
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(dots.value(c.e.role));
    c.p.drawEllipse(QPointF(face.center().x(), face.top() + 9), 4, 4);
    c.p.save();
    c.p.translate(face.center().x(), face.center().y() + 6);
    c.p.rotate(90);
    c.p.setPen(c.pal.ink);
    c.p.setFont(uiFont(8.5));
    c.p.drawText(QRectF(-16, -6, 32, 12), Qt::AlignCenter, labels.value(c.e.role));
    c.p.restore();
}

void drawSwipeGlyph(Canvas &c)
{
    const QRectF r = c.r.adjusted(5, 5, -5, -5);
    c.p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(Qt::NoBrush);
    if (c.e.role == QLatin1String("swipe_check")) {
        tickMark(c.p, r, Qt::white, 3);
    } else if (c.e.role == QLatin1String("swipe_delete")) {
        c.p.drawLine(r.topLeft() + QPointF(2, 2), r.bottomRight() - QPointF(2, 2));
        c.p.drawLine(r.topRight() + QPointF(-2, 2), r.bottomLeft() + QPointF(2, -2));
    } else if (c.e.role == QLatin1String("swipe_next")) {
        arrowRight(c.p, r.adjusted(0, 4, 0, -4), Qt::white, 3);
    } else {
        QPainterPath speaker;
        speaker.moveTo(r.left(), r.center().y() - 4);
        speaker.lineTo(r.left() + 5, r.center().y() - 4);
        speaker.lineTo(r.left() + 11, r.top() + 1);
        speaker.lineTo(r.left() + 11, r.bottom() - 1);
        speaker.lineTo(r.left() + 5, r.center().y() + 4);
        speaker.lineTo(r.left(), r.center().y() + 4);
        speaker.closeSubpath();
        c.p.drawPath(speaker);
        c.p.drawArc(QRectF(r.left() + 8, r.top() + 4, 10, r.height() - 8), -50 * 16, 100 * 16);
        c.p.drawArc(QRectF(r.left() + 8, r.top(), 16, r.height()), -50 * 16, 100 * 16);
    }
}

void drawPattern(Canvas &c)
{
    c.p.fillRect(c.r, QColor(0xf3, 0xea, 0xd8));
    QRandomGenerator rng(c.seed);
    for (int i = 0; i < 40; ++i) {
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(withAlpha(QColor(0xb8, 0x9a, 0x70), 0.08 + rng.bounded(0.08)));
        c.p.drawEllipse(QPointF(rng.bounded(c.r.width()), rng.bounded(c.r.height())), 0.8, 0.8);
    }
    c.p.setPen(QPen(withAlpha(QColor(0xb8, 0x9a, 0x70), 0.18), 0.5));
    c.p.drawLine(QPointF(0, c.r.height() / 2), QPointF(c.r.width(), c.r.height() / 2));
}

// The application's mark: a page with ticked lines.
void appMark(QPainter &p, const QRectF &r, const QColor &accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 0.15));
    p.drawRoundedRect(r.translated(0, 3), r.width() * 0.2, r.width() * 0.2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    const qreal row = r.height() / 4;
    for (int i = 0; i < 3; ++i) {
        const QRectF box(r.left() + r.width() * 0.16, r.top() + row * (i + 0.6), row * 0.6, row * 0.6);
        p.setPen(QPen(i < 2 ? accent : QColor(0xbb, 0xbb, 0xbb), r.width() * 0.03));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 2, 2);
        if (i < 2)
            tickMark(p, box, accent, r.width() * 0.04);
        p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), r.width() * 0.04, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(box.right() + row * 0.35, box.center().y()), QPointF(r.right() - r.width() * 0.14, box.center().y()));
    }
}

void drawLaunch(Canvas &c)
{
    QLinearGradient g(c.r.topLeft(), c.r.bottomLeft());
    g.setColorAt(0, c.pal.base.lighter(115));
    g.setColorAt(1, c.pal.dark);
    c.p.fillRect(c.r, g);
    const qreal s = qMin(c.r.width(), c.r.height()) * 0.32;
    appMark(c.p, QRectF(c.r.center().x() - s / 2, c.r.center().y() - s * 0.8, s, s), c.pal.base.darker(110));
    c.p.setPen(Qt::white);
    c.p.setFont(uiFont(s * 0.28));
    c.p.drawText(QRectF(c.r.left(), c.r.center().y() + s * 0.35, c.r.width(), s * 0.5), Qt::AlignCenter,
                 QStringLiteral("Plovik"));
}

// The application's own icon (windows, notifications): the checklist mark
// on a tile of the family's colour.
void drawAppIcon(Canvas &c)
{
    const QRectF tile = c.r.adjusted(2, 2, -2, -2);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, c.pal.base.lighter(115));
    g.setColorAt(1, c.pal.dark);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(g);
    c.p.drawRoundedRect(tile, tile.width() * 0.22, tile.width() * 0.22);
    const qreal s = tile.width() * 0.62;
    appMark(c.p, QRectF(tile.center().x() - s / 2, tile.center().y() - s / 2 - 1, s, s), c.pal.base.darker(110));
}

// Walkthrough panels: a phone outline showing the feature of each panel.
void drawIntro(Canvas &c)
{
    const int n = c.e.role.mid(5).toInt();
    const QRectF phone(c.r.center().x() - 70, c.r.top() + 16, 140, c.r.height() - 32);
    c.p.setPen(QPen(QColor(0x2b, 0x3a, 0x30), 3));
    c.p.setBrush(Qt::white);
    c.p.drawRoundedRect(phone, 16, 16);
    const QRectF screen = phone.adjusted(8, 22, -8, -22);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0xf4, 0xf6, 0xf4));
    c.p.drawRect(screen);
    c.p.fillRect(QRectF(screen.left(), screen.top(), screen.width(), 22), c.pal.base);
    const QColor accent = c.pal.accent;
    const qreal rowH = 20;
    for (int i = 0; i < 7; ++i) {
        const QRectF row(screen.left(), screen.top() + 26 + i * rowH, screen.width(), rowH - 2);
        if (row.bottom() > screen.bottom() - (n == 2 ? 20 : 0))
            break;
        c.p.fillRect(row, Qt::white);
        const bool ticked = n == 1 && i < 2;
        c.p.setPen(QPen(ticked ? c.pal.base : QColor(0xbb, 0xbb, 0xbb), 1.2));
        c.p.setBrush(ticked ? c.pal.base : Qt::white);
        c.p.drawEllipse(QRectF(row.left() + 5, row.top() + 4, 10, 10));
        c.p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 3, Qt::SolidLine, Qt::RoundCap));
        c.p.drawLine(QPointF(row.left() + 22, row.center().y()), QPointF(row.right() - (n == 4 ? 22 : 12), row.center().y()));
        if (n == 3 && i == 1) {
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(accent);
            c.p.drawPath(starPath(QPointF(row.right() - 10, row.center().y()), 6, 2.6));
        }
    }
    c.p.setPen(Qt::NoPen);
    switch (n) {
    case 2: // the tab bar
        c.p.fillRect(QRectF(screen.left(), screen.bottom() - 18, screen.width(), 18), QColor(0x33, 0x33, 0x33));
        for (int i = 0; i < 4; ++i) {
            c.p.setBrush(i == 1 ? accent : QColor(0x99, 0x99, 0x99));
            c.p.drawEllipse(QPointF(screen.left() + 14 + i * (screen.width() - 28) / 3, screen.bottom() - 9), 4, 4);
        }
        break;
    case 3: // postponing
        c.p.setBrush(withAlpha(accent, 0.9));
        c.p.drawRoundedRect(QRectF(screen.left() + 10, screen.center().y(), screen.width() - 20, 40), 6, 6);
        arrowRight(c.p, QRectF(screen.left() + 24, screen.center().y() + 14, screen.width() - 48, 12), Qt::white, 3);
        break;
    case 4: // the quick bar
        for (int i = 0; i < 5; ++i) {
            c.p.setBrush(i == 2 ? accent : QColor(0x55, 0x55, 0x5a));
            c.p.drawRoundedRect(QRectF(screen.right() - 16, screen.top() + 30 + i * 26, 14, 22), 4, 4);
        }
        break;
    case 5: // the top bar and its mini calendar
        c.p.setBrush(withAlpha(Qt::white, 0.95));
        c.p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        c.p.drawRoundedRect(QRectF(screen.left() + 10, screen.top() + 26, screen.width() - 20, 70), 6, 6);
        c.p.setPen(Qt::NoPen);
        for (int i = 0; i < 21; ++i) {
            c.p.setBrush(i == 9 ? accent : QColor(0xcc, 0xcc, 0xcc));
            c.p.drawEllipse(QPointF(screen.left() + 20 + (i % 7) * 13, screen.top() + 44 + (i / 7) * 18), 4, 4);
        }
        break;
    case 6: // other applications
        c.p.setBrush(accent);
        c.p.drawRoundedRect(QRectF(phone.right() - 6, phone.top() + 30, 46, 46), 10, 10);
        c.p.setBrush(QColor(0x3b, 0x8e, 0xde));
        c.p.drawRoundedRect(QRectF(phone.left() - 40, phone.bottom() - 90, 46, 46), 10, 10);
        break;
    default:
        break;
    }
}

void drawIntroBack(Canvas &c)
{
    QRadialGradient g(c.r.center(), c.r.height() * 0.7);
    g.setColorAt(0, c.pal.base.lighter(130));
    g.setColorAt(1, c.pal.dark);
    c.p.fillRect(c.r, g);
    QRandomGenerator rng(c.seed);
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < 24; ++i) {
        c.p.setBrush(withAlpha(Qt::white, 0.04 + rng.bounded(0.06)));
        const qreal d = 20 + rng.bounded(80.0);
        c.p.drawEllipse(QRectF(rng.bounded(c.r.width()), rng.bounded(c.r.height()), d, d));
    }
}

// The settings rows' icons: a white sign on a rounded square of the row's
// own colour.
void drawSettingsIcon(Canvas &c)
{
    static const QHash<QString, std::pair<QString, QColor>> signs{
        {QStringLiteral("st_help.png"), {QStringLiteral("?"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_osusume.png"), {QStringLiteral("★"), QColor(0xf0, 0xa0, 0x20)}},
        {QStringLiteral("st_cal.png"), {QStringLiteral("31"), QColor(0xe5, 0x48, 0x3e)}},
        {QStringLiteral("st_cal2.png"), {QStringLiteral("7"), QColor(0xf0, 0x80, 0x30)}},
        {QStringLiteral("st_add_red.png"), {QStringLiteral("+"), QColor(0xe5, 0x48, 0x3e)}},
        {QStringLiteral("st_add.png"), {QStringLiteral("+"), QColor(0x34, 0xa8, 0x53)}},
        {QStringLiteral("st_tab.png"), {QStringLiteral("☰"), QColor(0x5e, 0x6a, 0xd2)}},
        {QStringLiteral("st_spacetap.png"), {QStringLiteral("☝"), QColor(0x8e, 0x5c, 0xc0)}},
        {QStringLiteral("st_vnt1.png"), {QStringLiteral("⚑"), QColor(0xf2, 0x8c, 0x28)}},
        {QStringLiteral("st_mail.png"), {QStringLiteral("✉"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_pulref.png"), {QStringLiteral("↓"), QColor(0x22, 0xa0, 0xa0)}},
        {QStringLiteral("st_twitter.png"), {QStringLiteral("❝"), QColor(0x2a, 0x9d, 0xf4)}},
        {QStringLiteral("st_itunes.png"), {QStringLiteral("♥"), QColor(0xea, 0x4c, 0x89)}},
        {QStringLiteral("st_licence.png"), {QStringLiteral("§"), QColor(0x70, 0x77, 0x80)}},
        {QStringLiteral("st_alldel.png"), {QStringLiteral("✕"), QColor(0xe5, 0x48, 0x3e)}},
        {QStringLiteral("st_bell.png"), {QStringLiteral("!"), QColor(0xf2, 0x8c, 0x28)}},
        {QStringLiteral("st_map.png"), {QStringLiteral("⊕"), QColor(0x34, 0xa8, 0x53)}},
        {QStringLiteral("st_te.png"), {QStringLiteral("✎"), QColor(0x6a, 0x6a, 0x70)}},
        {QStringLiteral("st_quickbar.png"), {QStringLiteral("⋮"), QColor(0x34, 0xa8, 0x53)}},
        {QStringLiteral("st_topbar2.png"), {QStringLiteral("⇵"), QColor(0x5e, 0x6a, 0xd2)}},
        {QStringLiteral("st_next.png"), {QStringLiteral("»"), QColor(0xf2, 0x8c, 0x28)}},
        {QStringLiteral("st_swipestyle.png"), {QStringLiteral("↔"), QColor(0x8e, 0x5c, 0xc0)}},
        {QStringLiteral("st_mailright.png"), {QStringLiteral("→"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_up_twitter.png"), {QStringLiteral("↑"), QColor(0x2a, 0x9d, 0xf4)}},
        {QStringLiteral("st_swipdirec.png"), {QStringLiteral("⇆"), QColor(0x8e, 0x5c, 0xc0)}},
        {QStringLiteral("st_longpress.png"), {QStringLiteral("☝"), QColor(0x22, 0xa0, 0xa0)}},
        {QStringLiteral("alldaydown.png"), {QStringLiteral("⇩"), QColor(0xf0, 0x80, 0x30)}},
        {QStringLiteral("st_fontsize.png"), {QStringLiteral("A"), QColor(0x55, 0x55, 0x5a)}},
        {QStringLiteral("st_tips.png"), {QStringLiteral("i"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_gotoday.png"), {QStringLiteral("◉"), QColor(0xe5, 0x48, 0x3e)}},
        {QStringLiteral("st_defcheckdisp.png"), {QStringLiteral("✓"), QColor(0x34, 0xa8, 0x53)}},
        {QStringLiteral("st_star.png"), {QStringLiteral("★"), QColor(0xf0, 0xa0, 0x20)}},
        {QStringLiteral("st_skin.png"), {QStringLiteral("◐"), QColor(0xea, 0x4c, 0x89)}},
        {QStringLiteral("st_badge.png"), {QStringLiteral("1"), QColor(0xe5, 0x48, 0x3e)}},
        {QStringLiteral("st_backfetch.png"), {QStringLiteral("↻"), QColor(0x22, 0xa0, 0xa0)}},
        {QStringLiteral("st_ic_icloud.png"), {QStringLiteral("☁"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_ic_nosleep.png"), {QStringLiteral("☀"), QColor(0xf0, 0xa0, 0x20)}},
        {QStringLiteral("st_sound.png"), {QStringLiteral("♪"), QColor(0xea, 0x4c, 0x89)}},
        {QStringLiteral("st_rechcalendar.png"), {QStringLiteral("↺"), QColor(0x5e, 0x6a, 0xd2)}},
        {QStringLiteral("st_defstar.png"), {QStringLiteral("☆"), QColor(0xf0, 0xa0, 0x20)}},
        {QStringLiteral("st_alldel2.png"), {QStringLiteral("⌫"), QColor(0xe5, 0x48, 0x3e)}},
        {QStringLiteral("st_calcol.png"), {QStringLiteral("▮"), QColor(0x8e, 0x5c, 0xc0)}},
        {QStringLiteral("st_document-time"), {QStringLiteral("✎"), QColor(0x70, 0x77, 0x80)}},
        {QStringLiteral("st_widgetcal.png"), {QStringLiteral("▣"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_widgetcal_sel.png"), {QStringLiteral("▤"), QColor(0x5e, 0x6a, 0xd2)}},
    };
    const auto sign = signs.value(c.e.name, {QStringLiteral("•"), QColor(0x8e, 0x8e, 0x93)});
    const QRectF face = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(sign.second);
    c.p.drawRoundedRect(face, 6.5, 6.5);
    c.p.setPen(Qt::white);
    c.p.setFont(uiFont(sign.first.size() > 1 ? 12 : 17));
    c.p.drawText(face, Qt::AlignCenter, sign.first);
}

// The "new" marker of a settings row with an unread notice.
void drawNoticeBadge(Canvas &c)
{
    const QRectF face = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0xe5, 0x39, 0x35));
    c.p.drawRoundedRect(face, face.height() / 2, face.height() / 2);
    c.p.setPen(Qt::white);
    c.p.setFont(uiFont(11));
    c.p.drawText(face, Qt::AlignCenter, QStringLiteral("NEW"));
}


// A skin's preview for the skin chooser: a small day list of the skin at
// the left (its top bar, two rows, a tick) and its pale ground to the right,
// where the chooser writes the skin's name in black.
void drawSkinPreview(Canvas &c)
{
    const ArtPalette &pal = c.pal;
    const QRectF r = c.r;
    c.p.fillRect(r, mix(pal.light, Qt::white, 0.55));
    const qreal scale = r.height() / 44.0;
    const QRectF phone(r.left() + 6 * scale, r.top() + 4 * scale, 108 * scale, r.height() - 8 * scale);
    c.p.setPen(QPen(pal.dark, 1));
    c.p.setBrush(pal.light);
    c.p.drawRoundedRect(phone, 3 * scale, 3 * scale);
    const QRectF bar(phone.left(), phone.top(), phone.width(), phone.height() * 0.34);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(pal.base);
    c.p.drawRoundedRect(bar, 3 * scale, 3 * scale);
    // The rows' ink: the skin's own, unless it is as pale as the rows.
    const QColor ink = qAbs(pal.ink.lightness() - pal.light.lightness()) > 80 ? pal.ink : pal.dark;
    const qreal rowHeight = (phone.height() - bar.height()) / 2;
    for (int row = 0; row < 2; ++row) {
        const qreal y = bar.bottom() + row * rowHeight;
        const QRectF tick(phone.left() + 4 * scale, y + rowHeight * 0.22, rowHeight * 0.56, rowHeight * 0.56);
        c.p.setBrush(row == 0 ? pal.base : Qt::transparent);
        c.p.setPen(QPen(mix(ink, pal.light, 0.2), 1));
        c.p.drawEllipse(tick);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(mix(ink, pal.light, row == 0 ? 0.35 : 0.55));
        c.p.drawRect(QRectF(tick.right() + 4 * scale, y + rowHeight * 0.4, phone.width() * (row == 0 ? 0.55 : 0.4),
                            qMax(1.0, rowHeight * 0.2)));
    }
    // A strip of the skin's colour under the name.
    c.p.fillRect(QRectF(phone.right() + 6 * scale, r.bottom() - 4 * scale, r.right() - phone.right() - 12 * scale,
                        2 * scale),
                 pal.base);
}

// The designer group's header: a banner button in the designer's colours
// with its name; lighter while pressed.
void drawDesignerHeader(Canvas &c, bool pressed)
{
    const ArtPalette &pal = c.pal;
    QLinearGradient ground(c.r.topLeft(), c.r.bottomLeft());
    ground.setColorAt(0, pressed ? mix(pal.accent, Qt::white, 0.4) : pal.accent);
    ground.setColorAt(1, pressed ? mix(pal.dark, Qt::white, 0.4) : mix(pal.accent, pal.dark, 0.5));
    c.p.fillRect(c.r, ground);
    c.p.setPen(Qt::white);
    c.p.setFont(uiFont(c.r.height() * 0.38));
    c.p.drawText(c.r.adjusted(21, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DESIGNER SKINS"));
    c.p.setFont(uiFont(c.r.height() * 0.45));
    c.p.drawText(c.r.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("›"));
}
} // namespace

QImage ArtPainter::draw(const ArtEntry &entry)
{
    QImage image(entry.size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(2, 2);
    const ArtPalette pal = ArtPalette::named(entry.palette);
    Canvas c{p, QRectF(QPointF(0, 0), QSizeF(entry.size)), entry, pal, static_cast<quint32>(qHash(entry.name))};
    const QString &role = entry.role;
    static const QHash<QString, std::function<void(Canvas &)>> recipes{
        {QStringLiteral("topbar"), drawTopBar},
        {QStringLiteral("switch_on"), [](Canvas &k) { drawSwitch(k, true, false); }},
        {QStringLiteral("switch_off"), [](Canvas &k) { drawSwitch(k, false, false); }},
        {QStringLiteral("switch_on_hl"), [](Canvas &k) { drawSwitch(k, true, true); }},
        {QStringLiteral("switch_off_hl"), [](Canvas &k) { drawSwitch(k, false, true); }},
        {QStringLiteral("add"), drawAdd},
        {QStringLiteral("section"), drawSection},
        {QStringLiteral("cell_normal"), [](Canvas &k) { drawCell(k, 0); }},
        {QStringLiteral("cell_overdue"), [](Canvas &k) { drawCell(k, 1); }},
        {QStringLiteral("cell_imminent"), [](Canvas &k) { drawCell(k, 2); }},
        {QStringLiteral("cell_ticked"), [](Canvas &k) { drawCell(k, 3); }},
        {QStringLiteral("tick_on"), [](Canvas &k) { drawTick(k, true); }},
        {QStringLiteral("tick_off"), [](Canvas &k) { drawTick(k, false); }},
        {QStringLiteral("postpone"), drawPostpone},
        {QStringLiteral("star_on"), [](Canvas &k) { drawStar(k, true); }},
        {QStringLiteral("star_off"), [](Canvas &k) { drawStar(k, false); }},
        {QStringLiteral("star_disable"), [](Canvas &k) { drawStar(k, false, true); }},
        {QStringLiteral("bell_on"), drawToolbarGlyph},
        {QStringLiteral("contact"), drawToolbarGlyph},
        {QStringLiteral("bookmarks"), drawToolbarGlyph},
        {QStringLiteral("enk_bg1"), [](Canvas &k) { drawPanel(k, false); }},
        {QStringLiteral("enk_bg2"), [](Canvas &k) { drawPanel(k, true); }},
        {QStringLiteral("pattern"), drawPattern},
        {QStringLiteral("launch"), drawLaunch},
        {QStringLiteral("intro_bk"), drawIntroBack},
        {QStringLiteral("appicon"), drawAppIcon},
        {QStringLiteral("color_field"), drawColorField},
        {QStringLiteral("page_next"), [](Canvas &k) { drawPageArrow(k, true); }},
        {QStringLiteral("page_prev"), [](Canvas &k) { drawPageArrow(k, false); }},
        {QStringLiteral("checkbox_on"), [](Canvas &k) { drawCheckbox(k, true); }},
        {QStringLiteral("checkbox_off"), [](Canvas &k) { drawCheckbox(k, false); }},
        {QStringLiteral("settings_icon"), drawSettingsIcon},
        {QStringLiteral("notice_badge"), drawNoticeBadge},
        {QStringLiteral("skin_preview"), drawSkinPreview},
        {QStringLiteral("designer_header"), [](Canvas &k) { drawDesignerHeader(k, false); }},
        {QStringLiteral("designer_header_hl"), [](Canvas &k) { drawDesignerHeader(k, true); }},
    };
    if (auto it = recipes.constFind(role); it != recipes.constEnd())
        (*it)(c);
    else if (role.startsWith(QLatin1String("enk_btn_")))
        drawMenuButton(c);
    else if (role.startsWith(QLatin1String("enk_note_")))
        drawNote(c);
    else if (role.startsWith(QLatin1String("cal_")))
        drawCalendarCell(c);
    else if (role.startsWith(QLatin1String("tab_")))
        drawTab(c);
    else if (role.startsWith(QLatin1String("side_")))
        drawSideButton(c);
    else if (role.startsWith(QLatin1String("swipe_")))
        drawSwipeGlyph(c);
    else if (role.startsWith(QLatin1String("intro")))
        drawIntro(c);
    else
        drawSmallGlyph(c);
    p.end();
    return image;
}
