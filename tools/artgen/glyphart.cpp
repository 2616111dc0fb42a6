#include "glyphart.h"

#include "artstrokes.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

using Style = ArtPalette::Style;
using namespace ArtStrokes;

// The editor's toolbar glyphs, drawn in one colour: the toolbar tints them.
// The bell that is on is filled and rings; a contact is a head and shoulders;
// the bookmarks are an open book.
void GlyphArt::drawToolbarGlyph(ArtCanvas &c)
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

void GlyphArt::drawSmallGlyph(ArtCanvas &c)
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

// Tab glyphs: line drawings of calendar pages and controls.
void GlyphArt::drawTab(ArtCanvas &c)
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

void GlyphArt::drawSwipeGlyph(ArtCanvas &c)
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

// The settings rows' icons: a white sign on a rounded square of the row's
// own colour.
void GlyphArt::drawSettingsIcon(ArtCanvas &c)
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
        // The day tabs before and after tomorrow's: yesterday, in two days.
        {QStringLiteral("st_prev.png"), {QStringLiteral("-1"), QColor(0x3d, 0x7b, 0xe0)}},
        {QStringLiteral("st_next3.png"), {QStringLiteral("+2"), QColor(0x34, 0xa8, 0x53)}},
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
void GlyphArt::drawNoticeBadge(ArtCanvas &c)
{
    const QRectF face = c.r.adjusted(0.5, 0.5, -0.5, -0.5);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0xe5, 0x39, 0x35));
    c.p.drawRoundedRect(face, face.height() / 2, face.height() / 2);
    c.p.setPen(Qt::white);
    c.p.setFont(uiFont(11));
    c.p.drawText(face, Qt::AlignCenter, QStringLiteral("NEW"));
}
