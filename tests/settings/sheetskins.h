#pragma once

// The looks the settings screens' pictures are taken in: a light skin, and
// a dark one with dark bars, each in English and Japanese.

#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QString>

namespace sheetskins {

struct Skin
{
    qint64 style;
    bool dark;
};

inline const Skin kSkins[] = {{57, false}, {14, true}};
inline const char *const kLanguages[] = {"en", "ja"};

// The skin's settings; the language is the test's to set.
inline void apply(const Skin &skin)
{
    StyleInputs::setIntegerSetting("USERDEF_SETTINGS_STYLE_SELECT", skin.style);
    StyleInputs::setDarkModeOverride(skin.dark);
    StyleInputs::setIntegerSetting("USERDEF_SETTINGS_TABBARCOLOR_TYPE", skin.dark ? 1 : 0);
}

inline QString caption(const Skin &skin, const char *language, const QString &what)
{
    return QStringLiteral("%1, %2, %3").arg(StyleManager::getStyleName(skin.style), QString::fromLatin1(language), what);
}

// A file of the build's gallery folder (PLOVIK_GALLERY_DIR).
inline QString file(const char *name)
{
    return QStringLiteral(PLOVIK_GALLERY_DIR "/") + QString::fromLatin1(name);
}

} // namespace sheetskins
