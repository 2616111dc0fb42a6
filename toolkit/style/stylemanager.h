#pragma once

#include "toolkit/style/skinfont.h"
#include "toolkit/style/skinimage.h"

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The skin registry: which skin is chosen (styleType, always the stored
// USERDEF_SETTINGS_STYLE_SELECT) and every look-dependent answer. No look is
// kept: each answer is computed from styleType and, where it depends on them,
// the settings, language, device kind and dark mode at the moment of the call.
// Main thread only.
class StyleManager
{
public:
    static StyleManager &sharedManager();

    // The stored USERDEF_SETTINGS_STYLE_SELECT, read at each call so that a
    // skin written anywhere counts for the very next question.
    qint64 styleType() const;
    // Writes the skin through the settings store.
    void setStyleType(qint64 styleType);

    // Localised display name of a skin; "?" for a number that is no skin.
    static QString getStyleName(qint64 styleType);
    static bool isSkin(qint64 styleType);
    // The 36 skin numbers in ascending order.
    static QList<qint64> allStyleTypes();

    // Flags and texts.
    int statusBarStyle() const;
    bool isFlatMode() const;
    bool isDarkMode() const;
    bool isTabbarDarkColor() const;
    QColor pickerBackColor() const;
    QColor viewBackColor() const;
    bool dispDateForceUSformat() const;
    int tableCellSeparatorStyle() const;
    QString sectionHeaderString() const;

    // Fonts.
    SkinFont lblDispDateFont() const;
    SkinFont lblDispDateWeekFont() const;
    SkinFont lblDispDateYearMonthFont() const;
    SkinFont sectionHeadFont() const;
    SkinFont cellNameTextFont() const;
    SkinFont cellNoteTextFont() const;
    SkinFont celldateTextFont() const;
    SkinFont enk_time_font() const;
    SkinFont enk_date_font() const;
    SkinFont enk_title_font() const;
    SkinFont enk_btn1p_fontWithMini(bool small) const;
    SkinFont enk_btn1p_font() const { return enk_btn1p_fontWithMini(false); }
    SkinFont minical_cell_font() const;

    // Frames, sizes and offsets (points).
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

    // Images of the top bar and header.
    SkinImage topBarImage() const;
    SkinImage changeBtnOnImage() const;
    SkinImage changeBtnOffImage() const;
    SkinImage changeBtnHLImage() const;
    SkinImage changeBtnOnHLImage() const;
    SkinImage addBtnImage() const;

    // Images of the list.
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

    // Images of the postpone menu.
    SkinImage enk_countDw() const;
    SkinImage enk_icon1() const;
    SkinImage enk_back1() const;
    SkinImage enk_back2() const;
    SkinImage enk_bluebtnWithMini(bool small) const;
    SkinImage enk_redbtnWithMini(bool small) const;
    SkinImage enk_yellowbtnWithMini(bool small) const;
    SkinImage enk_disbtnWithMini(bool small) const;
    SkinImage enk_bluebtn() const { return enk_bluebtnWithMini(false); }
    SkinImage enk_redbtn() const { return enk_redbtnWithMini(false); }
    SkinImage enk_yellowbtn() const { return enk_yellowbtnWithMini(false); }
    SkinImage enk_disbtn() const { return enk_disbtnWithMini(false); }

    // Images of the mini calendar.
    SkinImage minical_cell_day() const;
    SkinImage minical_cell_today() const;
    SkinImage minical_cell_select() const;

    // Colours.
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

    StyleManager(const StyleManager &) = delete;
    StyleManager &operator=(const StyleManager &) = delete;

private:
    StyleManager() = default;
};
