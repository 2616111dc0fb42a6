#include "toolkit/style/skinfont.h"

#include <QHash>

#include <cmath>

namespace {

struct Face
{
    const char *family;
    QFont::Weight weight;
};

constexpr const char *kSans = "Liberation Sans";   // metrics of the Helvetica family
constexpr const char *kCjk = "Noto Sans CJK JP";   // its Latin letters are a humanist sans

// Installed faces that stand in for the named ones. Liberation Sans keeps the
// Helvetica widths, so titles fit where the screens expect them to. Futura's
// round geometric letters are about as wide as Helvetica's; Gill Sans is a
// narrower humanist face, like the Latin letters of the Japanese face (only
// its regular and bold weights are installed, so a light request gets the
// regular one).
Face faceFor(const QString &name)
{
    static const QHash<QString, Face> faces{
        {QStringLiteral("Helvetica"), {kSans, QFont::Normal}},
        {QStringLiteral("Helvetica-Bold"), {kSans, QFont::Bold}},
        {QStringLiteral("HelveticaNeue"), {kSans, QFont::Normal}},
        {QStringLiteral("HelveticaNeue-Bold"), {kSans, QFont::Bold}},
        {QStringLiteral("Futura-Medium"), {kSans, QFont::Medium}},
        {QStringLiteral("GillSans-Light"), {kCjk, QFont::Light}},
        {QStringLiteral("HiraKakuProN-W3"), {kCjk, QFont::Normal}},
        {QStringLiteral("HiraKakuProN-W6"), {kCjk, QFont::DemiBold}},
    };
    return faces.value(name, Face{kSans, QFont::Bold});
}

} // namespace

QString SkinFont::familyFor(const QString &name)
{
    return QString::fromLatin1(faceFor(name).family);
}

QFont::Weight SkinFont::weightFor(const QString &name)
{
    return faceFor(name).weight;
}

QFont SkinFont::font() const
{
    const Face face = faceFor(name);
    QFont f(QString::fromLatin1(face.family));
    f.setWeight(face.weight);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize))));
    // Japanese text in a Latin face falls back to the Japanese face.
    f.setFamilies({QString::fromLatin1(face.family), QString::fromLatin1(kCjk)});
    return f;
}
