#include "introart.h"

#include "artstrokes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

using Style = ArtPalette::Style;
using namespace ArtStrokes;

namespace {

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

} // namespace

// The application's own icon (windows, notifications): the checklist mark
// on a tile of the family's colour.
void IntroArt::drawAppIcon(ArtCanvas &c)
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

void IntroArt::drawLaunch(ArtCanvas &c)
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

// Walkthrough panels: a phone outline showing the feature of each panel.
void IntroArt::drawIntro(ArtCanvas &c)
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

void IntroArt::drawIntroBack(ArtCanvas &c)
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
