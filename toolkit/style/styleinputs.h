#pragma once

#include <QString>

#include <optional>

// Everything outside the skin number that refines a skin answer: settings,
// device kind, dark mode and the main screen's width. Read at the moment of
// each question, never cached. Tests pin the device facts with the overrides.
class StyleInputs
{
public:
    // An integer setting of the settings store (0 when absent).
    static qint64 integerSetting(const QString &key);
    // Writes an integer setting through the settings store.
    static void setIntegerSetting(const QString &key, qint64 value);

    // Tablet layout: the environment's PLOVIK_IDIOM=pad, the setting PLOVIK_IDIOM = 1,
    // or the override.
    static bool isPad();
    // Dark appearance: PLOVIK_APPEARANCE=dark, else a dark window palette.
    static bool isDarkMode();
    // Width of the main screen in logical pixels.
    static qreal mainScreenWidth();

    static void setPadOverride(std::optional<bool> pad);
    static void setDarkModeOverride(std::optional<bool> dark);
    static void setScreenWidthOverride(std::optional<qreal> width);
};
