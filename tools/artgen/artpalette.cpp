#include "artpalette.h"

#include <QHash>

namespace {

ArtPalette make(ArtPalette::Style style, QRgb base, QRgb dark, QRgb light, QRgb accent, QRgb ink,
                const char *motif = "")
{
    return {style,          QColor::fromRgb(base), QColor::fromRgb(dark), QColor::fromRgb(light),
            QColor::fromRgb(accent), QColor::fromRgb(ink), QString::fromLatin1(motif), QColor(), QColor()};
}

QColor frac(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The header colours of the skins whose top bar each palette draws.
struct HeaderInks
{
    QColor date, header;
};

const QHash<QString, HeaderInks> &headerInks()
{
    static const HeaderInks pale{frac(0.95, 0.95, 0.95), frac(0.95, 0.95, 0.95)};
    static const HeaderInks white{frac(0.99, 0.99, 0.99), frac(0.99, 0.99, 0.99)};
    static const HeaderInks black{frac(0, 0, 0), frac(0, 0, 0)};
    static const QHash<QString, HeaderInks> inks{
        {QStringLiteral("simple_green"), pale},
        {QStringLiteral("classic_black"), {frac(0.8, 0.8, 0.76), frac(0.66, 0.66, 0.69)}},
        {QStringLiteral("classic_green"), {frac(0.85, 0.9, 0.85), frac(0.9, 1.0, 0.9, 0.8)}},
        {QStringLiteral("classic_akane"), {frac(0.9, 0.85, 0.85), frac(1.0, 0.9, 0.9, 0.8)}},
        {QStringLiteral("classic_default"), {frac(1.0, 0.78, 0.36), frac(1.0, 0.49, 0.0)}},
        {QStringLiteral("grid_orange"), black},
        {QStringLiteral("grid_gray"), black},
        {QStringLiteral("grid_yellow"), black},
        {QStringLiteral("grid_black"), white},
        {QStringLiteral("grid_green"), white},
        {QStringLiteral("grid_blue"), white},
        {QStringLiteral("colors_green"), pale},
        {QStringLiteral("colors_momo"), pale},
        {QStringLiteral("colors_kiiro"), pale},
        {QStringLiteral("colors_kon"), pale},
        {QStringLiteral("colors_aka"), pale},
        {QStringLiteral("colors_mura"), pale},
        {QStringLiteral("colors_trq"), pale},
        {QStringLiteral("qd_bird"), {frac(0.99, 0.96, 0.92), frac(0.99, 0.96, 0.92)}},
        {QStringLiteral("qd_squirrel"), {frac(0.99, 0.96, 0.92), frac(0.99, 0.96, 0.92)}},
        {QStringLiteral("uni_blue"), pale},
        {QStringLiteral("uni_black"), pale},
        {QStringLiteral("uni_gray"), pale},
        {QStringLiteral("fabric_gray"), pale},
        {QStringLiteral("fabric_black"), pale},
        {QStringLiteral("fabric_brown"), pale},
        {QStringLiteral("os8"), {frac(0.19, 0.19, 0.19), frac(0.19, 0.19, 0.19)}},
        {QStringLiteral("flat_blue"), white},
        {QStringLiteral("flat_red"), white},
        {QStringLiteral("flat_yellow"), white},
        {QStringLiteral("flat_black"), white},
        {QStringLiteral("flat_green"), white},
        {QStringLiteral("flat_purple"), white},
        {QStringLiteral("flat_lightgreen"), white},
        {QStringLiteral("flat_black2"), white},
        {QStringLiteral("flat_gray"), {QColor(255, 59, 48), QColor(255, 59, 48)}},
    };
    return inks;
}

} // namespace

ArtPalette ArtPalette::named(const QString &id)
{
    using S = ArtPalette::Style;
    static const QHash<QString, ArtPalette> palettes{
        {QStringLiteral("classic_default"), make(S::Classic, 0x3b2f2a, 0x1c1410, 0xf6efe1, 0xff9a1f, 0x3a2c22)},
        {QStringLiteral("classic_black"), make(S::Classic, 0x2e2e33, 0x101012, 0xf4f4f6, 0x8ea4c8, 0x26262b)},
        {QStringLiteral("classic_green"), make(S::Classic, 0x3f8a3a, 0x1f4d1c, 0xf1f8ee, 0x7cc96a, 0x24401f)},
        {QStringLiteral("classic_akane"), make(S::Classic, 0xa8323a, 0x5c1519, 0xfbf0ef, 0xe8707a, 0x4a1a1d)},
        {QStringLiteral("classic_tab"), make(S::Classic, 0x8e8e93, 0x5a5a60, 0xf2f2f2, 0x007aff, 0x6d6d72)},
        {QStringLiteral("simple_green"), make(S::Simple, 0x58aa3e, 0x3d7a2a, 0xf4f7f2, 0x58aa3e, 0x4a5a44)},
        {QStringLiteral("uni_blue"), make(S::Simple, 0x829fc5, 0x5b7aa3, 0xf3f6fa, 0x5b86c2, 0x44546a)},
        {QStringLiteral("uni_black"), make(S::Simple, 0x646464, 0x3a3a3a, 0xf5f5f5, 0x8a8a8a, 0x333333)},
        {QStringLiteral("uni_gray"), make(S::Simple, 0x969ba6, 0x6d727c, 0xf6f7f9, 0x7d8594, 0x4c515b)},
        {QStringLiteral("grid_common"), make(S::Grid, 0x1e1e1e, 0x0c0c0c, 0xe6e6e6, 0xf08a24, 0x2a2a2a)},
        {QStringLiteral("grid_orange"), make(S::Grid, 0xf08a24, 0xa85a0e, 0xfff3e6, 0xffffff, 0x2a1a0a)},
        {QStringLiteral("grid_gray"), make(S::Grid, 0xb9bcc0, 0x7c7f84, 0xf1f2f3, 0x4d5157, 0x222428)},
        {QStringLiteral("grid_black"), make(S::Grid, 0x2b2b2b, 0x0e0e0e, 0xe9e9e9, 0xe0e0e0, 0xf0f0f0)},
        {QStringLiteral("grid_yellow"), make(S::Grid, 0xf3cf2c, 0xb08f0c, 0xfffbe6, 0x3a3000, 0x2b2400)},
        {QStringLiteral("grid_green"), make(S::Grid, 0x3e9e5a, 0x1f6334, 0xeef8f1, 0xe8ffe8, 0xf3fff5)},
        {QStringLiteral("grid_blue"), make(S::Grid, 0x2f73c9, 0x16427d, 0xeaf2fc, 0xe6f0ff, 0xf2f7ff)},
        {QStringLiteral("colors_common"), make(S::Colors, 0x9a9a9a, 0x6a6a6a, 0xfdfdfb, 0xf2b134, 0x444444)},
        {QStringLiteral("colors_green"), make(S::Colors, 0x57a93e, 0x357026, 0xf3faef, 0xa6e08c, 0x2f5a22)},
        {QStringLiteral("colors_momo"), make(S::Colors, 0xfc7bab, 0xc2467a, 0xfff2f7, 0xffc3da, 0x7a2a4b)},
        {QStringLiteral("colors_kiiro"), make(S::Colors, 0xdbb929, 0x9c8010, 0xfffbe8, 0xffe98a, 0x5c4c05)},
        {QStringLiteral("colors_kon"), make(S::Colors, 0x4f6980, 0x2c4053, 0xf0f4f8, 0x9fb8cf, 0x223344)},
        {QStringLiteral("colors_aka"), make(S::Colors, 0xd95c4b, 0x963427, 0xfff1ef, 0xffae9f, 0x5e2018)},
        {QStringLiteral("colors_mura"), make(S::Colors, 0xc44dd8, 0x83299a, 0xfbf0fd, 0xe8a8f3, 0x4f1a5a)},
        {QStringLiteral("colors_trq"), make(S::Colors, 0x50dbc5, 0x23a08c, 0xeffcf9, 0xaef3e8, 0x165a4f)},
        {QStringLiteral("qd_common"), make(S::Designer, 0x3a302a, 0x1e1e1e, 0xf7efe0, 0xd6844a, 0x330000, "leaf")},
        {QStringLiteral("qd_bird"), make(S::Designer, 0x2f3c4a, 0x1e1e1e, 0xf7efe0, 0x6fb7d9, 0x330000, "bird")},
        {QStringLiteral("qd_squirrel"), make(S::Designer, 0x4a3426, 0x1e1e1e, 0xf7efe0, 0xd6844a, 0x330000, "squirrel")},
        {QStringLiteral("fabric_gray"), make(S::Fabric, 0x6f6f6f, 0x454545, 0xe0dbd7, 0xf0e6d2, 0x3a3633)},
        {QStringLiteral("fabric_black"), make(S::Fabric, 0x444444, 0x1f1f1f, 0xdedad6, 0xd8d0c0, 0x2c2a28)},
        {QStringLiteral("fabric_brown"), make(S::Fabric, 0x674f43, 0x3b2a22, 0xe6dcd2, 0xf2dfc4, 0x3b2a22)},
        {QStringLiteral("os8"), make(S::Retro, 0xdddddd, 0x555555, 0xeeeeee, 0x6666cc, 0x303030)},
        {QStringLiteral("flat_common"), make(S::Flat, 0x6fb640, 0x4a4a4a, 0xffffff, 0x38b2d8, 0x4a4a4a)},
        {QStringLiteral("flat_dark"), make(S::Flat, 0x3a3a3c, 0x1c1c1e, 0xffffff, 0x4cd964, 0xffffff)},
        {QStringLiteral("flat_tab"), make(S::Flat, 0x929292, 0x5e5e5e, 0xffffff, 0x1ba8c5, 0x7a7a7a)},
        {QStringLiteral("flat_blue"), make(S::Flat, 0x1ba8c5, 0x11798f, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_red"), make(S::Flat, 0xc90813, 0x8a040c, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_yellow"), make(S::Flat, 0xbca522, 0x857512, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_black"), make(S::Flat, 0x000000, 0x000000, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_green"), make(S::Flat, 0x508752, 0x355c37, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_purple"), make(S::Flat, 0xcc4cd8, 0x8f2b99, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_gray"), make(S::Flat, 0xf8f8f8, 0xc8c8c8, 0xffffff, 0xff3b30, 0x929292)},
        {QStringLiteral("flat_lightgreen"), make(S::Flat, 0x6fb640, 0x4d8a26, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("flat_black2"), make(S::Flat, 0x2e2d2c, 0x171716, 0xffffff, 0xf5a623, 0xffffff)},
        {QStringLiteral("side_dark"), make(S::Flat, 0x3c3c3e, 0x242426, 0xffffff, 0x4cd964, 0xf2f2f2)},
        {QStringLiteral("side_light"), make(S::Flat, 0xf2f2f4, 0xc6c6cb, 0xffffff, 0x34a853, 0x4a4a4f)},
        {QStringLiteral("swipe"), make(S::Flat, 0xffffff, 0xdddddd, 0xffffff, 0xffffff, 0xffffff)},
        {QStringLiteral("intro"), make(S::Flat, 0x5aaf71, 0x2f7a45, 0xffffff, 0xffd45a, 0x2b3a30)},
    };
    ArtPalette palette = palettes.value(id, make(S::Simple, 0x888888, 0x555555, 0xf4f4f4, 0x4a90d9, 0x333333));
    const HeaderInks inks = headerInks().value(id);
    palette.dateInk = inks.date;
    palette.headerInk = inks.header;
    return palette;
}
