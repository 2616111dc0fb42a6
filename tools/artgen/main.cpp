// Draws every image of the art manifest at twice its size into a folder, with
// a resource file that names each image by its own (composed) name.
//
//   plovik_artgen <manifest.txt> <output folder>

#include "artpainter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// File names on disk stay ASCII; the resource alias carries the real name.
QString diskName(const QString &name)
{
    QString out;
    for (const char ch : name.toUtf8()) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '.' || byte == '_' || byte == '-')
            out += QLatin1Char(ch);
        else
            out += QStringLiteral("=%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return out;
}

bool parse(const QString &path, QList<ArtEntry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('|'));
        const QStringList wh = f.value(1).trimmed().split(QLatin1Char('x'));
        bool okW = false, okH = false;
        const int w = wh.value(0).toInt(&okW);
        const int h = wh.value(1).toInt(&okH);
        if (f.size() != 4 || !okW || !okH || w <= 0 || h <= 0) {
            std::fprintf(stderr, "%s:%d: expected 'name | WxH | role | palette'\n", qPrintable(path), lineNumber);
            return false;
        }
        entries.append({f[0].trimmed().normalized(QString::NormalizationForm_C), QSize(w, h), f[2].trimmed(),
                        f[3].trimmed()});
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: plovik_artgen <manifest.txt> <output folder>\n");
        return 2;
    }
    QList<ArtEntry> entries;
    if (!parse(args[1], entries))
        return 1;
    QDir out(args[2]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args[2]));
        return 1;
    }
    QString qrc = QStringLiteral("<RCC>\n<qresource prefix=\"/art\">\n");
    for (const ArtEntry &entry : entries) {
        const QString file = diskName(entry.name);
        if (!ArtPainter::draw(entry).save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(file)));
            return 1;
        }
        qrc += QStringLiteral("<file alias=\"%1\">%2</file>\n").arg(entry.name.toHtmlEscaped(), file);
    }
    QFile::remove(out.filePath(QStringLiteral("manifest.txt")));
    QFile::copy(args[1], out.filePath(QStringLiteral("manifest.txt")));
    qrc += QStringLiteral("<file>manifest.txt</file>\n</qresource>\n</RCC>\n");
    QSaveFile index(out.filePath(QStringLiteral("plovik_art.qrc")));
    if (!index.open(QIODevice::WriteOnly) || index.write(qrc.toUtf8()) < 0 || !index.commit()) {
        std::fprintf(stderr, "cannot write the resource file\n");
        return 1;
    }
    return 0;
}
