#include "controlart.h"

#include "artstrokes.h"
#include "toolkit/style/contrastratio.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using Style = ArtPalette::Style;
using namespace ArtStrokes;

namespace {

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

} // namespace

// The show-ticked switch: a pill whose knob sits right when on.
void ControlArt::drawSwitch(ArtCanvas &c, bool on, bool highlighted)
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

void ControlArt::drawAdd(ArtCanvas &c)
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

void ControlArt::drawTick(ArtCanvas &c, bool on)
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

void ControlArt::drawPostpone(ArtCanvas &c)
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

void ControlArt::drawStar(ArtCanvas &c, bool on, bool disabled)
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

void ControlArt::drawMenuButton(ArtCanvas &c)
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
void ControlArt::drawNote(ArtCanvas &c)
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

// The postpone menu's page arrows: a chevron in a round face.
void ControlArt::drawPageArrow(ArtCanvas &c, bool next)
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
void ControlArt::drawCheckbox(ArtCanvas &c, bool on)
{
    const QRectF box = c.r.adjusted(3, 3, -3, -3);
    c.p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.4));
    c.p.setBrush(Qt::white);
    c.p.drawRoundedRect(box, 3, 3);
    if (on)
        tickMark(c.p, box.adjusted(1, 1, -1, -1), QColor(0x2e, 0x9e, 0x48), 2.6);
}

void ControlArt::drawCalendarCell(ArtCanvas &c)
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

void ControlArt::drawSideButton(ArtCanvas &c)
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
