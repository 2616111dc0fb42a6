#pragma once

#include <QColor>

class SkinButton;
struct SkinImage;

// What the postpone menu's pages share of the skin.
namespace PostponeSkin {

// A title colour that reads on the image: dark on a light one, else white.
QColor inkOn(const SkinImage &image);
// The colours of a move button's title in its present state, and the top
// inset of the titles (−8 points, 0 in the flat skins).
void colourTitle(SkinButton *button);
qreal titleTopInset();
// The images of the page arrows in the present skin.
SkinImage nextPageImage();
SkinImage prevPageImage();

} // namespace PostponeSkin
