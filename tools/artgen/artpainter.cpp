#include "artpainter.h"

#include "artcanvas.h"
#include "controlart.h"
#include "glyphart.h"
#include "introart.h"
#include "skinchooserart.h"
#include "surfaceart.h"

#include <QHash>
#include <QPainter>

#include <functional>

QImage ArtPainter::draw(const ArtEntry &entry)
{
    QImage image(entry.size * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(2, 2);
    const ArtPalette pal = ArtPalette::named(entry.palette);
    ArtCanvas c{p, QRectF(QPointF(0, 0), QSizeF(entry.size)), entry, pal, static_cast<quint32>(qHash(entry.name))};
    // Each role's recipe by name, then the families of roles by prefix.
    const QString &role = entry.role;
    static const QHash<QString, std::function<void(ArtCanvas &)>> recipes{
        {QStringLiteral("topbar"), SurfaceArt::drawTopBar},
        {QStringLiteral("switch_on"), [](ArtCanvas &k) { ControlArt::drawSwitch(k, true, false); }},
        {QStringLiteral("switch_off"), [](ArtCanvas &k) { ControlArt::drawSwitch(k, false, false); }},
        {QStringLiteral("switch_on_hl"), [](ArtCanvas &k) { ControlArt::drawSwitch(k, true, true); }},
        {QStringLiteral("switch_off_hl"), [](ArtCanvas &k) { ControlArt::drawSwitch(k, false, true); }},
        {QStringLiteral("add"), ControlArt::drawAdd},
        {QStringLiteral("section"), SurfaceArt::drawSection},
        {QStringLiteral("cell_normal"), [](ArtCanvas &k) { SurfaceArt::drawCell(k, 0); }},
        {QStringLiteral("cell_overdue"), [](ArtCanvas &k) { SurfaceArt::drawCell(k, 1); }},
        {QStringLiteral("cell_imminent"), [](ArtCanvas &k) { SurfaceArt::drawCell(k, 2); }},
        {QStringLiteral("cell_ticked"), [](ArtCanvas &k) { SurfaceArt::drawCell(k, 3); }},
        {QStringLiteral("tick_on"), [](ArtCanvas &k) { ControlArt::drawTick(k, true); }},
        {QStringLiteral("tick_off"), [](ArtCanvas &k) { ControlArt::drawTick(k, false); }},
        {QStringLiteral("postpone"), ControlArt::drawPostpone},
        {QStringLiteral("star_on"), [](ArtCanvas &k) { ControlArt::drawStar(k, true); }},
        {QStringLiteral("star_off"), [](ArtCanvas &k) { ControlArt::drawStar(k, false); }},
        {QStringLiteral("star_disable"), [](ArtCanvas &k) { ControlArt::drawStar(k, false, true); }},
        {QStringLiteral("bell_on"), GlyphArt::drawToolbarGlyph},
        {QStringLiteral("contact"), GlyphArt::drawToolbarGlyph},
        {QStringLiteral("bookmarks"), GlyphArt::drawToolbarGlyph},
        {QStringLiteral("enk_bg1"), [](ArtCanvas &k) { SurfaceArt::drawPanel(k, false); }},
        {QStringLiteral("enk_bg2"), [](ArtCanvas &k) { SurfaceArt::drawPanel(k, true); }},
        {QStringLiteral("pattern"), SurfaceArt::drawPattern},
        {QStringLiteral("launch"), IntroArt::drawLaunch},
        {QStringLiteral("intro_bk"), IntroArt::drawIntroBack},
        {QStringLiteral("appicon"), IntroArt::drawAppIcon},
        {QStringLiteral("color_field"), SurfaceArt::drawColorField},
        {QStringLiteral("page_next"), [](ArtCanvas &k) { ControlArt::drawPageArrow(k, true); }},
        {QStringLiteral("page_prev"), [](ArtCanvas &k) { ControlArt::drawPageArrow(k, false); }},
        {QStringLiteral("checkbox_on"), [](ArtCanvas &k) { ControlArt::drawCheckbox(k, true); }},
        {QStringLiteral("checkbox_off"), [](ArtCanvas &k) { ControlArt::drawCheckbox(k, false); }},
        {QStringLiteral("settings_icon"), GlyphArt::drawSettingsIcon},
        {QStringLiteral("notice_badge"), GlyphArt::drawNoticeBadge},
        {QStringLiteral("skin_preview"), SkinChooserArt::drawSkinPreview},
        {QStringLiteral("designer_header"), [](ArtCanvas &k) { SkinChooserArt::drawDesignerHeader(k, false); }},
        {QStringLiteral("designer_header_hl"), [](ArtCanvas &k) { SkinChooserArt::drawDesignerHeader(k, true); }},
    };
    if (auto it = recipes.constFind(role); it != recipes.constEnd())
        (*it)(c);
    else if (role.startsWith(QLatin1String("enk_btn_")))
        ControlArt::drawMenuButton(c);
    else if (role.startsWith(QLatin1String("enk_note_")))
        ControlArt::drawNote(c);
    else if (role.startsWith(QLatin1String("cal_")))
        ControlArt::drawCalendarCell(c);
    else if (role.startsWith(QLatin1String("tab_")))
        GlyphArt::drawTab(c);
    else if (role.startsWith(QLatin1String("side_")))
        ControlArt::drawSideButton(c);
    else if (role.startsWith(QLatin1String("swipe_")))
        GlyphArt::drawSwipeGlyph(c);
    else if (role.startsWith(QLatin1String("intro")))
        IntroArt::drawIntro(c);
    else
        GlyphArt::drawSmallGlyph(c);
    p.end();
    return image;
}
