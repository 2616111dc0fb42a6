#include "surfaceart.h"

#include "artstrokes.h"
#include "toolkit/style/contrastratio.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cstdio>

using Style = ArtPalette::Style;
using namespace ArtStrokes;

namespace {

// How far the skin's header texts are from readable over a top bar surface
// of that colour: 1 or more is readable, that is 4.5:1 for the weekday and
// year-month and 3:1 for the large day number (with a little to spare). The
// surface is seen as a screen shows it, at twice its size, in cells of 2 x 2
// points (about a stroke of the text), above the bottom edge's bands.
double headerReadability(const ArtCanvas &c, const QColor &colour)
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
QColor readableBarColour(const ArtCanvas &c)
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

} // namespace

// Top bars: the family surface (as dark or light as its header text needs),
// a hairline at the bottom, and decoration that never crosses the header's
// text: the creature perches in the band above it (the phone bars'
// status-bar band; on the wide bars inside their right cap), the stitching
// is a dark thread, the retro title strip's edge a light one.
void SurfaceArt::drawTopBar(ArtCanvas &c)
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

void SurfaceArt::drawSection(ArtCanvas &c)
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
void SurfaceArt::drawCell(ArtCanvas &c, int state)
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

void SurfaceArt::drawPanel(ArtCanvas &c, bool second)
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

void SurfaceArt::drawPattern(ArtCanvas &c)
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

// The colour field: hue from left to right, white at the top, the full hue
// on the middle line, black at the bottom.
void SurfaceArt::drawColorField(ArtCanvas &c)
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
