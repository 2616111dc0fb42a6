#pragma once

// One sheet of screen pictures for review: panels of one size in rows, each
// under its caption, written as a PNG into a folder that is made when missing.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

namespace gallery {

inline ::testing::AssertionResult saveSheet(const QString &file, const QList<QImage> &panels,
                                            const QStringList &captions, QSize panelSize, int columns = 4)
{
    constexpr int kCaptionHeight = 24;
    constexpr int kGap = 12;
    const int rows = int((panels.size() + columns - 1) / columns);
    const int usedColumns = int(std::min<qsizetype>(columns, panels.size()));
    QImage sheet(usedColumns * (panelSize.width() + kGap) + kGap,
                 rows * (panelSize.height() + kCaptionHeight + kGap) + kGap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xdd, 0xdd, 0xdd));
    QPainter p(&sheet);
    // A face with Japanese glyphs: captions name skins in both languages.
    p.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const int x = kGap + int(i % columns) * (panelSize.width() + kGap);
        const int y = kGap + int(i / columns) * (panelSize.height() + kCaptionHeight + kGap);
        p.setPen(Qt::black);
        p.drawText(QRect(x, y, panelSize.width(), kCaptionHeight), Qt::AlignLeft | Qt::AlignVCenter, captions.value(i));
        QImage panel = panels[i];
        panel.setDevicePixelRatio(1.0);
        p.drawImage(QRect(QPoint(x, y + kCaptionHeight), panelSize), panel);
    }
    p.end();

    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return ::testing::AssertionFailure() << "cannot make the folder of " << file.toStdString();
    if (!sheet.save(file))
        return ::testing::AssertionFailure() << "cannot write " << file.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace gallery
