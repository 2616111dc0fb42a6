#pragma once

#include "toolkit/style/skinchoice.h"
#include "toolkit/style/skinimage.h"

// The skin's images of the postpone menu: count-down, icon, backgrounds and
// the coloured buttons, full size or small.
class SkinPostponeImages : private SkinPart
{
public:
    explicit SkinPostponeImages(const SkinChoice &choice) : SkinPart(choice) {}

    SkinImage enk_countDw() const;
    SkinImage enk_icon1() const;
    SkinImage enk_back1() const;
    SkinImage enk_back2() const;
    SkinImage enk_bluebtnWithMini(bool small) const;
    SkinImage enk_redbtnWithMini(bool small) const;
    SkinImage enk_yellowbtnWithMini(bool small) const;
    SkinImage enk_disbtnWithMini(bool small) const;
};
