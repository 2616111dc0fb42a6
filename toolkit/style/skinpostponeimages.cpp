#include "toolkit/style/skinpostponeimages.h"

#include "toolkit/style/skinfamily.h"

#include <QHash>

using namespace SkinFamily;

SkinImage SkinPostponeImages::enk_countDw() const
{
    if (isPlainLook(styleType()))
        return SkinImage::named(QStringLiteral("countDw_minimal.png"));
    if (isFlat(styleType()))
        return SkinImage::named(QStringLiteral("bell-4w.png"));
    return SkinImage::named(QStringLiteral("fukidashi.png"));
}

SkinImage SkinPostponeImages::enk_icon1() const
{
    return isPlainLook(styleType()) ? SkinImage::named(QStringLiteral("enk_icon1_minimal.png")) : SkinImage();
}

namespace {

QString postponeBackground(qint64 t, int which)
{
    const QString n = QString::number(which);
    if (t == 0 || isMinimal(t))
        return QStringLiteral("minimal_postponement_bg%1.png").arg(n);
    if (isGrid(t))
        return QStringLiteral("grid_postponement_bg%1.png").arg(n);
    if (isFabrics(t))
        return QStringLiteral("fabric_postponement_bg%1.png").arg(n);
    if (t == 43)
        return QStringLiteral("ENK_BG.png");
    if (isFlat(t))
        return QStringLiteral("FLAT_enk_bg1.png");
    return QStringLiteral("延期ノート背景.png");
}

// colour: "blue", "red", "yellow" or "dis"; the FLAT and paper names differ.
SkinImage postponeButton(qint64 t, const QString &colour, bool small)
{
    if (isPlainLook(t))
        return SkinImage::named(
            QStringLiteral("enk_%1btn_%2.png").arg(colour, small ? QStringLiteral("s") : QStringLiteral("minimal")));
    static const QHash<QString, QString> flat{{QStringLiteral("blue"), QStringLiteral("FLAT_enk_blue_btn.png")},
                                              {QStringLiteral("red"), QStringLiteral("FLAT_enk_red_btn.png")},
                                              {QStringLiteral("yellow"), QStringLiteral("FLAT_enk_yellow_btn.png")},
                                              {QStringLiteral("dis"), QStringLiteral("FLAT_enk_gray_btn.png")}};
    static const QHash<QString, QString> paper{{QStringLiteral("blue"), QStringLiteral("付箋紙青.png")},
                                               {QStringLiteral("red"), QStringLiteral("付箋紙赤.png")},
                                               {QStringLiteral("yellow"), QStringLiteral("付箋紙黄.png")},
                                               {QStringLiteral("dis"), QStringLiteral("付箋紙灰.png")}};
    return SkinImage::named(isFlat(t) ? flat.value(colour) : paper.value(colour));
}

} // namespace

SkinImage SkinPostponeImages::enk_back1() const
{
    return SkinImage::named(postponeBackground(styleType(), 1));
}

SkinImage SkinPostponeImages::enk_back2() const
{
    return SkinImage::named(postponeBackground(styleType(), 2));
}

SkinImage SkinPostponeImages::enk_bluebtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("blue"), small);
}

SkinImage SkinPostponeImages::enk_redbtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("red"), small);
}

SkinImage SkinPostponeImages::enk_yellowbtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("yellow"), small);
}

SkinImage SkinPostponeImages::enk_disbtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("dis"), small);
}
