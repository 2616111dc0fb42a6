#include "skinchooserart.h"

#include "artstrokes.h"

#include <QLinearGradient>
#include <QPainter>

using Style = ArtPalette::Style;
using namespace ArtStrokes;

// A skin's preview for the skin chooser: a small day list of the skin at
// the left (its top bar, two rows, a tick) and its pale ground to the right,
// where the chooser writes the skin's name in black.
void SkinChooserArt::drawSkinPreview(ArtCanvas &c)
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
void SkinChooserArt::drawDesignerHeader(ArtCanvas &c, bool pressed)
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
