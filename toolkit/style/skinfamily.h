#pragma once

#include <QtGlobal>

// The skin families that the skin answers group skin numbers into.
namespace SkinFamily {

inline bool isGrid(qint64 t) { return t >= 6 && t <= 11; }
inline bool isColors(qint64 t) { return t >= 13 && t <= 19; }
inline bool isDesigner(qint64 t) { return t == 20 || t == 21; }
inline bool isMinimal(qint64 t) { return t >= 30 && t <= 32; }
inline bool isFabrics(qint64 t) { return t >= 40 && t <= 42; }
inline bool isFlat(qint64 t) { return t >= 50 && t <= 58; }
inline bool isFlatDark(qint64 t) { return isFlat(t) && t != 56; }
inline bool isPlainLook(qint64 t) { return t == 0 || isGrid(t) || isMinimal(t) || isFabrics(t); }
inline bool isSoft(qint64 t) { return t == 0 || isMinimal(t) || isFabrics(t); }

} // namespace SkinFamily
