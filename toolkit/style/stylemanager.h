#pragma once

#include "toolkit/style/skincatalogue.h"
#include "toolkit/style/skinchoice.h"
#include "toolkit/style/skincolors.h"
#include "toolkit/style/skinflags.h"
#include "toolkit/style/skinfonts.h"
#include "toolkit/style/skingeometry.h"
#include "toolkit/style/skinheaderimages.h"
#include "toolkit/style/skinlistimages.h"
#include "toolkit/style/skinminicalimages.h"
#include "toolkit/style/skinpostponeimages.h"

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
// Main thread only. Each group of answers is its own part's (fonts, frames,
// images by screen, colours); this class hands the questions on.
class StyleManager
{
public:
    static StyleManager &sharedManager();

    // The stored USERDEF_SETTINGS_STYLE_SELECT, read at each call so that a
    // skin written anywhere counts for the very next question.
    qint64 styleType() const { return m_choice.styleType(); }
    // Writes the skin through the settings store.
    void setStyleType(qint64 styleType) { m_choice.setStyleType(styleType); }

    // Localised display name of a skin; "?" for a number that is no skin.
    static QString getStyleName(qint64 styleType) { return SkinCatalogue::styleName(styleType); }
    static bool isSkin(qint64 styleType) { return SkinCatalogue::isSkin(styleType); }
    // The 36 skin numbers in ascending order.
    static QList<qint64> allStyleTypes() { return SkinCatalogue::allStyleTypes(); }

    // Flags and texts.
    int statusBarStyle() const { return m_flags.statusBarStyle(); }
    bool isFlatMode() const { return m_flags.isFlatMode(); }
    bool isDarkMode() const { return m_flags.isDarkMode(); }
    bool isTabbarDarkColor() const { return m_flags.isTabbarDarkColor(); }
    QColor pickerBackColor() const { return m_colors.pickerBackColor(); }
    QColor viewBackColor() const { return m_colors.viewBackColor(); }
    bool dispDateForceUSformat() const { return m_flags.dispDateForceUSformat(); }
    int tableCellSeparatorStyle() const { return m_flags.tableCellSeparatorStyle(); }
    QString sectionHeaderString() const { return m_flags.sectionHeaderString(); }

    // Fonts.
    SkinFont lblDispDateFont() const { return m_fonts.lblDispDateFont(); }
    SkinFont lblDispDateWeekFont() const { return m_fonts.lblDispDateWeekFont(); }
    SkinFont lblDispDateYearMonthFont() const { return m_fonts.lblDispDateYearMonthFont(); }
    SkinFont sectionHeadFont() const { return m_fonts.sectionHeadFont(); }
    SkinFont cellNameTextFont() const { return m_fonts.cellNameTextFont(); }
    SkinFont cellNoteTextFont() const { return m_fonts.cellNoteTextFont(); }
    SkinFont celldateTextFont() const { return m_fonts.celldateTextFont(); }
    SkinFont enk_time_font() const { return m_fonts.enk_time_font(); }
    SkinFont enk_date_font() const { return m_fonts.enk_date_font(); }
    SkinFont enk_title_font() const { return m_fonts.enk_title_font(); }
    SkinFont enk_btn1p_fontWithMini(bool small) const { return m_fonts.enk_btn1p_fontWithMini(small); }
    SkinFont enk_btn1p_font() const { return enk_btn1p_fontWithMini(false); }
    SkinFont minical_cell_font() const { return m_fonts.minical_cell_font(); }

    // Frames, sizes and offsets (points).
    QRectF changeBtnFrame() const { return m_geometry.changeBtnFrame(); }
    qreal lblDispDateYOffset() const { return m_geometry.lblDispDateYOffset(); }
    qreal lblDispWeekYOffset() const { return m_geometry.lblDispWeekYOffset(); }
    qreal lblDispYearYOffset() const { return m_geometry.lblDispYearYOffset(); }
    QSizeF lblDispDateShadowOffsetSize() const { return m_geometry.lblDispDateShadowOffsetSize(); }
    QSizeF lblDispDateWeekShadowOffsetSize() const { return m_geometry.lblDispDateWeekShadowOffsetSize(); }
    QSizeF lblDispDateYearMonthShadowOffsetSize() const { return m_geometry.lblDispDateYearMonthShadowOffsetSize(); }
    QRectF addBtnFrameBaseWidth(qreal width) const { return m_geometry.addBtnFrameBaseWidth(width); }
    QRectF sectionHeadFrame() const { return m_geometry.sectionHeadFrame(); }
    QRectF sectionHeadFontFrame() const { return m_geometry.sectionHeadFontFrame(); }
    QSizeF sectionHeadFontShadowOffsetSize() const { return m_geometry.sectionHeadFontShadowOffsetSize(); }
    QRectF checkBtnFrame() const { return m_geometry.checkBtnFrame(); }
    qreal enk_btn_3retu_offset() const { return m_geometry.enk_btn_3retu_offset(); }
    QRectF enk_btnLeft_frame() const { return m_geometry.enk_btnLeft_frame(); }
    QRectF enk_btnCenter_frame() const { return m_geometry.enk_btnCenter_frame(); }
    QRectF enk_btnRight_frame() const { return m_geometry.enk_btnRight_frame(); }

    // Images of the top bar and header.
    SkinImage topBarImage() const { return m_headerImages.topBarImage(); }
    SkinImage changeBtnOnImage() const { return m_headerImages.changeBtnOnImage(); }
    SkinImage changeBtnOffImage() const { return m_headerImages.changeBtnOffImage(); }
    SkinImage changeBtnHLImage() const { return m_headerImages.changeBtnHLImage(); }
    SkinImage changeBtnOnHLImage() const { return m_headerImages.changeBtnOnHLImage(); }
    SkinImage addBtnImage() const { return m_headerImages.addBtnImage(); }

    // Images of the list.
    SkinImage sectionHeadImage() const { return m_listImages.sectionHeadImage(); }
    SkinImage cellBackImage() const { return m_listImages.cellBackImage(); }
    SkinImage cellBackImageRed() const { return m_listImages.cellBackImageRed(); }
    SkinImage cellBackImageYellow() const { return m_listImages.cellBackImageYellow(); }
    SkinImage cellBackImageGray() const { return m_listImages.cellBackImageGray(); }
    SkinImage actionBtmImage() const { return m_listImages.actionBtmImage(); }
    SkinImage checkBtnOnImage() const { return m_listImages.checkBtnOnImage(); }
    SkinImage checkBtnOffImage() const { return m_listImages.checkBtnOffImage(); }
    SkinImage starBtnOnImage() const { return m_listImages.starBtnOnImage(); }
    SkinImage starBtnOffImage() const { return m_listImages.starBtnOffImage(); }

    // Images of the postpone menu.
    SkinImage enk_countDw() const { return m_postponeImages.enk_countDw(); }
    SkinImage enk_icon1() const { return m_postponeImages.enk_icon1(); }
    SkinImage enk_back1() const { return m_postponeImages.enk_back1(); }
    SkinImage enk_back2() const { return m_postponeImages.enk_back2(); }
    SkinImage enk_bluebtnWithMini(bool small) const { return m_postponeImages.enk_bluebtnWithMini(small); }
    SkinImage enk_redbtnWithMini(bool small) const { return m_postponeImages.enk_redbtnWithMini(small); }
    SkinImage enk_yellowbtnWithMini(bool small) const { return m_postponeImages.enk_yellowbtnWithMini(small); }
    SkinImage enk_disbtnWithMini(bool small) const { return m_postponeImages.enk_disbtnWithMini(small); }
    SkinImage enk_bluebtn() const { return enk_bluebtnWithMini(false); }
    SkinImage enk_redbtn() const { return enk_redbtnWithMini(false); }
    SkinImage enk_yellowbtn() const { return enk_yellowbtnWithMini(false); }
    SkinImage enk_disbtn() const { return enk_disbtnWithMini(false); }

    // Images of the mini calendar.
    SkinImage minical_cell_day() const { return m_miniCalImages.minical_cell_day(); }
    SkinImage minical_cell_today() const { return m_miniCalImages.minical_cell_today(); }
    SkinImage minical_cell_select() const { return m_miniCalImages.minical_cell_select(); }

    // Colours.
    QColor topBarBackColor() const { return m_colors.topBarBackColor(); }
    QColor lblDispDateColor() const { return m_colors.lblDispDateColor(); }
    QColor lblDispDateWeekColor() const { return m_colors.lblDispDateWeekColor(); }
    QColor lblDispDateYearMonthColor() const { return m_colors.lblDispDateYearMonthColor(); }
    QColor lblDispDateShadowColor() const { return m_colors.lblDispDateShadowColor(); }
    QColor lblDispDateWeekShadowColor() const { return m_colors.lblDispDateWeekShadowColor(); }
    QColor lblDispDateYearMonthShadowColor() const { return m_colors.lblDispDateYearMonthShadowColor(); }
    QColor sectionHeadFontColor() const { return m_colors.sectionHeadFontColor(); }
    QColor sectionHeadFontShadowColr() const { return m_colors.sectionHeadFontShadowColr(); }
    // A solid colour, or for the Designer skins a pattern tiled from an image.
    QBrush tableBackColor() const { return m_colors.tableBackColor(); }
    QColor cellNameTextColor() const { return m_colors.cellNameTextColor(); }
    QColor cellDateTextColor() const { return m_colors.cellDateTextColor(); }
    QColor enk_fontColor() const { return m_colors.enk_fontColor(); }
    QColor enk_shadowColor() const { return m_colors.enk_shadowColor(); }

    StyleManager(const StyleManager &) = delete;
    StyleManager &operator=(const StyleManager &) = delete;

private:
    StyleManager() = default;

    // The choice first: every part asks it.
    SkinChoice m_choice;
    SkinFlags m_flags{m_choice};
    SkinFonts m_fonts{m_choice};
    SkinGeometry m_geometry{m_choice};
    SkinHeaderImages m_headerImages{m_choice};
    SkinListImages m_listImages{m_choice};
    SkinPostponeImages m_postponeImages{m_choice};
    SkinMiniCalImages m_miniCalImages{m_choice};
    SkinColors m_colors{m_choice};
};
