#include "toolkit/style/skinfont.h"

#include <QHash>

namespace {

struct Face
{
    const char *family;
    QFont::Weight weight;
};

// Installed faces that stand in for the named ones.
Face faceFor(const QString &name)
{
    static const QHash<QString, Face> faces{
        {QStringLiteral("Futura-Medium"), {"DejaVu Sans", QFont::Medium}},
        {QStringLiteral("GillSans-Light"), {"DejaVu Sans", QFont::Light}},
        {QStringLiteral("HelveticaNeue-Bold"), {"DejaVu Sans", QFont::Bold}},
        {QStringLiteral("Helvetica"), {"DejaVu Sans", QFont::Normal}},
        {QStringLiteral("Helvetica-Bold"), {"DejaVu Sans", QFont::Bold}},
        {QStringLiteral("HiraKakuProN-W6"), {"Noto Sans CJK JP", QFont::DemiBold}},
    };
    return faces.value(name, Face{"DejaVu Sans", QFont::Bold});
}

} // namespace

QFont SkinFont::font() const
{
    const Face face = faceFor(name);
    QFont f(QString::fromLatin1(face.family));
    f.setWeight(face.weight);
    f.setPointSizeF(pointSize > 0 ? pointSize : 1);
    return f;
}
