#pragma once

#include "toolkit/style/skinchoice.h"
#include "toolkit/style/skinimage.h"

// The skin's images of the list: section header, cell backgrounds by state,
// postpone, tick and star buttons.
class SkinListImages : private SkinPart
{
public:
    explicit SkinListImages(const SkinChoice &choice) : SkinPart(choice) {}

    SkinImage sectionHeadImage() const;
    SkinImage cellBackImage() const;
    SkinImage cellBackImageRed() const;
    SkinImage cellBackImageYellow() const;
    SkinImage cellBackImageGray() const;
    SkinImage actionBtmImage() const;
    SkinImage checkBtnOnImage() const;
    SkinImage checkBtnOffImage() const;
    SkinImage starBtnOnImage() const;
    SkinImage starBtnOffImage() const;
};
