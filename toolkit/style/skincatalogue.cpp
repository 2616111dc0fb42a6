#include "toolkit/style/skincatalogue.h"

#include "core/foundation/localizer.h"

#include <QHash>

#include <algorithm>

namespace {

const QHash<qint64, QString> &nameKeys()
{
    static const QHash<qint64, QString> keys{
        {0, QStringLiteral("STYLE_SIMPLE_GREEN_NAME")},   {1, QStringLiteral("STYLE_BLACK_NAME")},
        {3, QStringLiteral("STYLE_GREEN_NAME")},          {4, QStringLiteral("STYLE_DEFAULT_NAME")},
        {6, QStringLiteral("STYLE_GRID_ORANGE_NAME")},    {7, QStringLiteral("STYLE_GRID_GLAY_NAME")},
        {8, QStringLiteral("STYLE_GRID_BLACK_NAME")},     {9, QStringLiteral("STYLE_GRID_YELLOW_NAME")},
        {10, QStringLiteral("STYLE_GRID_GREEN_NAME")},    {11, QStringLiteral("STYLE_GRID_BLUE_NAME")},
        {12, QStringLiteral("STYLE_COLORS_AKANE_NAME")},  {13, QStringLiteral("STYLE_COLORS_GREEN_NAME")},
        {14, QStringLiteral("STYLE_COLORS_MOMO_NAME")},   {15, QStringLiteral("STYLE_COLORS_YELLOW_NAME")},
        {16, QStringLiteral("STYLE_COLORS_KON_NAME")},    {17, QStringLiteral("STYLE_COLORS_RED_NAME")},
        {18, QStringLiteral("STYLE_COLORS_MURA_NAME")},   {19, QStringLiteral("STYLE_COLORS_TRQ_NAME")},
        {20, QStringLiteral("STYLE_QD_BIRD_NAME")},       {21, QStringLiteral("STYLE_QD_RISU_NAME")},
        {30, QStringLiteral("STYLE_uni_blue_NAME")},      {31, QStringLiteral("STYLE_uni_black_NAME")},
        {32, QStringLiteral("STYLE_uni_gray_NAME")},      {40, QStringLiteral("STYLE_fabric_gray_NAME")},
        {41, QStringLiteral("STYLE_fabric_black_NAME")},  {42, QStringLiteral("STYLE_fabric_brown_NAME")},
        {43, QStringLiteral("STYLE_MACOS8_NAME")},        {50, QStringLiteral("STYLE_FLAT_BLUE_NAME")},
        {51, QStringLiteral("STYLE_FLAT_RED_NAME")},      {52, QStringLiteral("STYLE_FLAT_YELLOW_NAME")},
        {53, QStringLiteral("STYLE_FLAT_BLACK_NAME")},    {54, QStringLiteral("STYLE_FLAT_GREEN_NAME")},
        {55, QStringLiteral("STYLE_FLAT_PURPLE_NAME")},   {56, QStringLiteral("STYLE_FLAT_GRAY_NAME")},
        {57, QStringLiteral("STYLE_FLAT_GREEN_LIGHT_NAME")}, {58, QStringLiteral("STYLE_FLAT_BLACK_NAME2")},
    };
    return keys;
}

} // namespace

bool SkinCatalogue::isSkin(qint64 styleType)
{
    return nameKeys().contains(styleType);
}

QList<qint64> SkinCatalogue::allStyleTypes()
{
    QList<qint64> types = nameKeys().keys();
    std::sort(types.begin(), types.end());
    return types;
}

QString SkinCatalogue::styleName(qint64 styleType)
{
    const auto it = nameKeys().constFind(styleType);
    if (it == nameKeys().constEnd())
        return QStringLiteral("?");
    return Localizer::hasKey(*it) ? L(*it) : QString();
}
