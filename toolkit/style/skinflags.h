#pragma once

#include "toolkit/style/skinchoice.h"
#include <QString>

// The skin's flags and texts: status bar, flat and dark modes, date format,
// separators and the section header's text.
class SkinFlags : private SkinPart
{
public:
    explicit SkinFlags(const SkinChoice &choice) : SkinPart(choice) {}

    int statusBarStyle() const;
    bool isFlatMode() const;
    bool isDarkMode() const;
    bool isTabbarDarkColor() const;
    bool dispDateForceUSformat() const;
    int tableCellSeparatorStyle() const;
    QString sectionHeaderString() const;
};
