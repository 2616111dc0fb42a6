#pragma once

#include "toolkit/style/skinimage.h"

#include <QAbstractButton>

// A button drawn from skin images: a background stretched over the whole
// button (another one while pressed) and an image centred at its own size.
// A missing image draws nothing. The tag carries what the button acts on.
class SkinButton : public QAbstractButton
{
public:
    explicit SkinButton(QWidget *parent = nullptr);

    void setBackgroundImage(const SkinImage &image) { m_background = image; update(); }
    void setHighlightedBackgroundImage(const SkinImage &image) { m_highlighted = image; update(); }
    const SkinImage &backgroundImage() const { return m_background; }
    const SkinImage &highlightedBackgroundImage() const { return m_highlighted; }
    void setImage(const SkinImage &image) { m_image = image; update(); }
    const SkinImage &image() const { return m_image; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SkinImage m_background;
    SkinImage m_highlighted;
    SkinImage m_image;
    int m_tag = -1;
};
