// The day header's texts must be readable over each skin's top bar: the
// contrast of the text colour over the bar under each text.

#include "tests/toolkit/style/skintestsupport.h"
#include "toolkit/style/contrastratio.h"
#include "toolkit/style/headerlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

using namespace skintest;

// The bar as a screen shows it, at twice its size.
QImage renderBar(const StyleManager &sm, qreal width)
{
    QImage bar(QSize(int(width), 64) * 2, QImage::Format_ARGB32_Premultiplied);
    bar.setDevicePixelRatio(2);
    bar.fill(Qt::white);
    QPainter p(&bar);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRectF(0, 0, width, 64), sm.topBarBackColor());
    sm.topBarImage().paint(p, QRectF(0, 0, width, 64));
    return bar;
}

// Where a text's ink lies when drawn into rect with that alignment (vertically centred).
QRectF inkBox(const QFont &font, const QRectF &rect, Qt::Alignment align, const QString &text)
{
    const QFontMetricsF metrics(font);
    const qreal baseline = rect.top() + (rect.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    const qreal left = align & Qt::AlignRight ? rect.right() - metrics.horizontalAdvance(text) : rect.left();
    return metrics.tightBoundingRect(text).translated(left, baseline);
}

// The lowest contrast of the text colour over the bar under box. The bar is
// seen in cells of 2 x 2 points, about the width of a stroke: a hairline of
// texture does not spoil a text, a shape as large as a letter does.
double worstContrast(const QImage &bar, const QRectF &box, const QColor &text)
{
    const QImage cells = bar.scaled(bar.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect under = QRectF(box.topLeft() / 2, box.size() / 2).toAlignedRect() & cells.rect();
    double worst = 100;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x) {
            const QColor back = cells.pixelColor(x, y);
            worst = std::min(worst, ContrastRatio::of(text, back));
        }
    return worst;
}

class HeaderContrast : public SkinTest
{
};

// 4.5:1 for the weekday and the year-month, 3:1 for the large day number,
// on phone bars of three widths and tablet bars of two.
TEST_F(HeaderContrast, HeaderTextsAreReadableOverEveryTopBar)
{
    for (bool pad : {false, true})
        for (qreal width : pad ? std::vector<qreal>{768, 1024} : std::vector<qreal>{320, 375, 414})
            for (qint64 t : StyleManager::allStyleTypes()) {
                apply(Variant{t, pad});
                const StyleManager &skins = sm();
                const QImage bar = renderBar(skins, width);
                const HeaderLayout layout = HeaderLayout::forBarWidth(skins, width);
                const struct
                {
                    const char *what;
                    QRectF rect;
                    Qt::Alignment align;
                    QString sample;
                    SkinFont font;
                    QColor colour;
                    double bound;
                } labels[] = {
                    {"day", layout.date, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("28"),
                     skins.lblDispDateFont(), skins.lblDispDateColor(), 3.0},
                    {"weekday", layout.week, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("WED"),
                     skins.lblDispDateWeekFont(), skins.lblDispDateWeekColor(), 4.5},
                    {"year and month", layout.yearMonth, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2026.12"),
                     skins.lblDispDateYearMonthFont(), skins.lblDispDateYearMonthColor(), 4.5},
                };
                for (const auto &l : labels) {
                    const double worst =
                        worstContrast(bar, inkBox(l.font.font(), l.rect, l.align, l.sample), l.colour);
                    EXPECT_GE(worst, l.bound) << "skin " << t << " " << StyleManager::getStyleName(t).toStdString()
                                              << (pad ? ", tablet" : ", phone") << " bar " << width << " wide, "
                                              << l.what;
                }
            }
}

// A shape wants 3:1 over what surrounds it.
TEST_F(HeaderContrast, TheAddButtonsPlusStandsOutFromItsFace)
{
    for (bool pad : {false, true})
        for (qint64 t : StyleManager::allStyleTypes()) {
            apply(Variant{t, pad});
            const qreal width = pad ? 768 : 375;
            QImage bar = renderBar(sm(), width);
            const QRectF frame = sm().addBtnFrameBaseWidth(width);
            {
                QPainter p(&bar);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                sm().addBtnImage().paint(p, frame);
            }
            // The plus crosses the middle; its face shows between the arms.
            const qreal s = std::min(frame.width(), frame.height());
            const QPointF middle = frame.center();
            const QColor glyph = bar.pixelColor((middle * 2).toPoint());
            double worst = 100;
            for (const QPointF corner : {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)}) {
                const QColor face = bar.pixelColor(((middle + corner * 0.3 * s) * 2).toPoint());
                worst = std::min(worst, ContrastRatio::of(glyph, face));
            }
            EXPECT_GE(worst, 3.0) << "skin " << t << " " << StyleManager::getStyleName(t).toStdString()
                                  << (pad ? ", tablet" : ", phone");
        }
}

} // namespace
