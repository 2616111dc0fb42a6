#pragma once

#include "toolkit/style/skinchoice.h"
#include <QBrush>
#include <QColor>

// The skin's colours: backgrounds, header labels and their shadows, section
// header, list texts and the postpone menu's text.
class SkinColors : private SkinPart
{
public:
    explicit SkinColors(const SkinChoice &choice) : SkinPart(choice) {}

    QColor pickerBackColor() const;
    QColor viewBackColor() const;
    QColor topBarBackColor() const;
    QColor lblDispDateColor() const;
    QColor lblDispDateWeekColor() const;
    QColor lblDispDateYearMonthColor() const;
    QColor lblDispDateShadowColor() const;
    QColor lblDispDateWeekShadowColor() const;
    QColor lblDispDateYearMonthShadowColor() const;
    QColor sectionHeadFontColor() const;
    QColor sectionHeadFontShadowColr() const;
    // A solid colour, or for the Designer skins a pattern tiled from an image.
    QBrush tableBackColor() const;
    QColor cellNameTextColor() const;
    QColor cellDateTextColor() const;
    QColor enk_fontColor() const;
    QColor enk_shadowColor() const;
};
