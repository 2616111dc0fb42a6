/*
 * Helpers shared by the skin tests. Skin numbers come in vectors, built with range and join and
 * tested with in. A Variant gathers one skin number, the device facts and three integer settings.
 * apply writes a Variant into StyleInputs, and forEveryVariant drives a check through many of
 * them. Colours are built from 0 to 255 values or fractions and compared with a small tolerance,
 * and the SkinTest fixture clears the device overrides at the end of each case.
 */
#pragma once

// Skin numbers, id sets and the variants that refine skin answers, written out
// for the tables of expected answers.

#include "tests/support/environmentfixture.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace skintest {

using Ids = std::vector<qint64>;

// Inclusive of both ends: range(6, 11) gives six numbers, and from greater than to gives an empty
// list.
inline Ids range(qint64 from, qint64 to)
{
    Ids ids;
    for (qint64 i = from; i <= to; ++i)
        ids.push_back(i);
    return ids;
}

// Concatenates in the order given, keeping duplicates.
inline Ids join(std::initializer_list<Ids> parts)
{
    Ids ids;
    for (const Ids &p : parts)
        ids.insert(ids.end(), p.begin(), p.end());
    return ids;
}

// A linear search, enough for lists of a few dozen numbers.
inline bool in(qint64 t, const Ids &ids)
{
    return std::find(ids.begin(), ids.end(), t) != ids.end();
}

inline const Ids kGrid = range(6, 11);
inline const Ids kColors = range(13, 19);
inline const Ids kDesigner{20, 21};
inline const Ids kMinimal{30, 31, 32};
inline const Ids kFabrics{40, 41, 42};
inline const Ids kFlat = range(50, 58);
// The same as kFlat without 56.
inline const Ids kFlatDark{50, 51, 52, 53, 54, 55, 57, 58};
inline const Ids kPlainLook = join({{0}, kGrid, kMinimal, kFabrics});
inline const Ids kSoft = join({{0}, kMinimal, kFabrics});
// 36 numbers in all: 4 + 6 + 1 + 7 + 2 + 3 + 3 + 1 + 9.
inline const Ids kSkins = join({{0, 1, 3, 4}, kGrid, {12}, kColors, kDesigner, kMinimal, kFabrics, {43}, kFlat});

// Every number the answers are checked for: -1 to 60 and 99.
inline Ids checkedNumbers()
{
    // 62 numbers from -1 to 60, plus 99, for 63 in all.
    Ids ids = range(-1, 60);
    ids.push_back(99);
    return ids;
}

// One combination of everything that refines an answer.
struct Variant
{
    qint64 t = 57;
    bool pad = false;
    bool dark = false;
    qint64 tabbar = 0;   // USERDEF_SETTINGS_TABBARCOLOR_TYPE
    qint64 flatBack = 1; // USERDEF_FLATSKIN_BACKCOLOR
    qint64 listFont = 2; // USERDEF_SETTINGS_LISTFONTSIZE

    // Used as the SCOPED_TRACE text, so a failure names its exact variant.
    QString describe() const
    {
        return QStringLiteral("styleType %1 %2 %3 tabbar %4 flatBack %5 listFont %6")
            .arg(t)
            .arg(pad ? "tablet" : "phone", dark ? "dark" : "light")
            .arg(tabbar)
            .arg(flatBack)
            .arg(listFont);
    }
};

// The pad and dark values go in as overrides; the other four go in as integer settings, with the
// skin number written last.
inline void apply(const Variant &v)
{
    StyleInputs::setPadOverride(v.pad);
    StyleInputs::setDarkModeOverride(v.dark);
    StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_TABBARCOLOR_TYPE"), v.tabbar);
    StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_FLATSKIN_BACKCOLOR"), v.flatBack);
    StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_LISTFONTSIZE"), v.listFont);
    StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"), v.t);
}

// Runs check for every number, phone and tablet, light and dark, with
// settings combinations that take every value of each refining setting at
// least once; stops at the first variant with a failure.
inline void forEveryVariant(const std::function<void(const Variant &)> &check)
{
    struct Settings
    {
        qint64 tabbar, flatBack, listFont;
    };
    // Across the six rows, tabbar takes -1, 0, 1 and 2, flatBack takes 0, 1, 2, 3 and 9, and
    // listFont takes 0 to 4. That gives 63 numbers × 2 × 2 × 6 = 1512 calls when nothing fails.
    const Settings settings[] = {{0, 1, 2}, {1, 0, 0}, {2, 2, 1}, {0, 3, 3}, {1, 1, 4}, {-1, 9, 2}};
    for (qint64 t : checkedNumbers())
        for (bool pad : {false, true})
            for (bool dark : {false, true})
                for (const Settings &s : settings) {
                    const Variant v{t, pad, dark, s.tabbar, s.flatBack, s.listFont};
                    apply(v);
                    SCOPED_TRACE(v.describe().toStdString());
                    check(v);
                    // HasFailure is true for any failure in the current test so far, so one
                    // failing variant ends the loop instead of flooding the output.
                    if (::testing::Test::HasFailure())
                        return;
                }
}

inline QColor rgb(int r, int g, int b, qreal a = 1.0)
{
    // Converts 0 to 255 channels into fractions: rgb(255, 128, 0) gives red 1.0 and green about
    // 0.502.
    return QColor::fromRgbF(r / 255.0, g / 255.0, b / 255.0, a);
}

inline QColor frac(qreal r, qreal g, qreal b, qreal a = 1.0)
{
    return QColor::fromRgbF(r, g, b, a);
}

inline QColor grey(qreal w, qreal a = 1.0)
{
    return QColor::fromRgbF(w, w, w, a);
}

inline ::testing::AssertionResult sameColor(const QColor &actual, const QColor &expected)
{
    const qreal d = std::max({std::abs(actual.redF() - expected.redF()), std::abs(actual.greenF() - expected.greenF()),
                              std::abs(actual.blueF() - expected.blueF()), std::abs(actual.alphaF() - expected.alphaF())});
    // One step of an 8-bit channel is 1/255, about 0.0039, so a tolerance of 0.002 accepts less
    // than half a step on any channel, alpha included.
    if (d < 0.002)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual.name(QColor::HexArgb).toStdString() << " alpha "
                                         << actual.alphaF() << ", expected "
                                         << expected.name(QColor::HexArgb).toStdString() << " alpha "
                                         << expected.alphaF();
}

// A fresh start per case; the device facts a case pins are let go at its end.
class SkinTest : public EnvironmentTest
{
protected:
    SkinTest()
    {
        // Only the pad, dark and screen-width overrides are cleared here; the first callback is
        // null.
        standIns.above.push_back({nullptr, [] {
                                      StyleInputs::setPadOverride(std::nullopt);
                                      StyleInputs::setDarkModeOverride(std::nullopt);
                                      StyleInputs::setScreenWidthOverride(std::nullopt);
                                  }});
    }
    StyleManager &sm() { return StyleManager::sharedManager(); }
};

} // namespace skintest
