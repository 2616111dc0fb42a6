#pragma once

// How readable one colour is over another, as the accessibility guidelines
// measure it: text wants 4.5:1, large text and shapes 3:1. Header-only, so
// that the art generator (built before this library) shares it.

#include <QColor>

#include <algorithm>
#include <cmath>

namespace ContrastRatio {

// Relative luminance of an sRGB colour (alpha ignored).
inline double luminance(const QColor &colour)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// A colour with alpha as it shows over an opaque background.
inline QColor over(const QColor &top, const QColor &back)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + back.redF() * (1 - a)),
                            float(top.greenF() * a + back.greenF() * (1 - a)),
                            float(top.blueF() * a + back.blueF() * (1 - a)));
}

// The contrast of text (which may carry alpha) over an opaque background, 1 to 21.
inline double of(const QColor &text, const QColor &back)
{
    const double a = luminance(over(text, back)), b = luminance(back);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// ink itself when it reaches ratio over back; otherwise ink moved step by
// step towards black over a light back (towards white over a dark one) until
// it does, or as far as it goes.
inline QColor readableOn(const QColor &ink, const QColor &back, double ratio)
{
    if (of(ink, back) >= ratio)
        return ink;
    const QColor end = luminance(back) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor moved = ink;
    for (int step = 1; step <= 20; ++step) {
        const float t = float(step) / 20.0f;
        moved = QColor::fromRgbF(ink.redF() + (end.redF() - ink.redF()) * t,
                                 ink.greenF() + (end.greenF() - ink.greenF()) * t,
                                 ink.blueF() + (end.blueF() - ink.blueF()) * t, ink.alphaF());
        if (of(moved, back) >= ratio)
            break;
    }
    return moved;
}

} // namespace ContrastRatio
