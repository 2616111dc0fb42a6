#pragma once

#include "toolkit/style/skinchoice.h"
#include <QRectF>
#include <QSizeF>

// The skin's frames, sizes and offsets (points) of the header, the list and
// the postpone menu.
class SkinGeometry : private SkinPart
{
public:
    explicit SkinGeometry(const SkinChoice &choice) : SkinPart(choice) {}

    QRectF changeBtnFrame() const;
    qreal lblDispDateYOffset() const;
    qreal lblDispWeekYOffset() const;
    qreal lblDispYearYOffset() const;
    QSizeF lblDispDateShadowOffsetSize() const;
    QSizeF lblDispDateWeekShadowOffsetSize() const;
    QSizeF lblDispDateYearMonthShadowOffsetSize() const;
    QRectF addBtnFrameBaseWidth(qreal width) const;
    QRectF sectionHeadFrame() const;
    QRectF sectionHeadFontFrame() const;
    QSizeF sectionHeadFontShadowOffsetSize() const;
    QRectF checkBtnFrame() const;
    qreal enk_btn_3retu_offset() const;
    QRectF enk_btnLeft_frame() const;
    QRectF enk_btnCenter_frame() const;
    QRectF enk_btnRight_frame() const;
};
