#pragma once

#include "toolkit/style/skinchoice.h"
#include "toolkit/style/skinfont.h"

// The skin's fonts: header labels, section header, list cells, postpone
// menu and mini calendar.
class SkinFonts : private SkinPart
{
public:
    explicit SkinFonts(const SkinChoice &choice) : SkinPart(choice) {}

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
    SkinFont minical_cell_font() const;
};
