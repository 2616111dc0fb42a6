#pragma once

#include "toolkit/style/skinchoice.h"
#include "toolkit/style/skinimage.h"

// The skin's images of the top bar and header: the bar, the switch between
// all and unticked events, the add button.
class SkinHeaderImages : private SkinPart
{
public:
    explicit SkinHeaderImages(const SkinChoice &choice) : SkinPart(choice) {}

    SkinImage topBarImage() const;
    SkinImage changeBtnOnImage() const;
    SkinImage changeBtnOffImage() const;
    SkinImage changeBtnHLImage() const;
    SkinImage changeBtnOnHLImage() const;
    SkinImage addBtnImage() const;
};
