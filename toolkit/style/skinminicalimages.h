#pragma once

#include "toolkit/style/skinchoice.h"
#include "toolkit/style/skinimage.h"

// The skin's images of the mini calendar's day cells.
class SkinMiniCalImages : private SkinPart
{
public:
    explicit SkinMiniCalImages(const SkinChoice &choice) : SkinPart(choice) {}

    SkinImage minical_cell_day() const;
    SkinImage minical_cell_today() const;
    SkinImage minical_cell_select() const;
};
