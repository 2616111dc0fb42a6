#pragma once

// One sheet of screen pictures for review: panels of one size in rows, each
// under its caption, written as a PNG into a folder that is made when missing.
//
// Every panel is taken with picture(), which also checks the texts on the
// page as a reader meets them: no text cut off or shortened with "…" (by its
// own box or by a box it lies in), and no two texts drawn over each other.
// Texts under an overlay (a sheet, a dialog, a menu's backdrop), faded out,
// scrolled partly out of a list or standing wholly outside their box are not
// read. Widgets that draw their own text take part through two invokable
// methods: `bool isTextCut()` and `QRect textBounds()` (the drawn text, in
// their own coordinates; empty for none); one whose property cutsLongText
// holds shows the user's or a calendar's text, of any length, which may
// be cut. saveSheet() refuses a
// panel that was not taken with picture().

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace gallery {

namespace detail {

// A text as drawn: where (in the page's coordinates) and whether it is cut.
struct ShownText
{
    QWidget *widget = nullptr;
    QString text;
    QRect bounds;
    bool cut = false;
    int order = 0; // paint order on the page
};

inline QString describe(const QWidget *w, const QString &text)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text.left(60));
}

// The drawn text of a widget in its own coordinates, and whether it is cut;
// nothing for a widget that shows no text.
inline std::optional<std::pair<QRect, bool>> ownText(QWidget *w, QString &text)
{
    const QMetaObject *meta = w->metaObject();
    if (meta->indexOfMethod("textBounds()") >= 0 && meta->indexOfMethod("isTextCut()") >= 0) {
        QRect bounds;
        bool cut = false;
        QMetaObject::invokeMethod(w, "textBounds", Qt::DirectConnection, Q_RETURN_ARG(QRect, bounds));
        QMetaObject::invokeMethod(w, "isTextCut", Qt::DirectConnection, Q_RETURN_ARG(bool, cut));
        if (bounds.isEmpty())
            return std::nullopt;
        // Nothing is drawn past a widget's own box (a tall face's line height aside).
        const int tall = QFontMetrics(w->font()).height() / 4;
        cut = cut || !w->rect().adjusted(-1, -tall, 1, tall).contains(bounds);
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else
            text = w->property("text").toString();
        return std::pair{bounds, cut};
    }
    if (auto *label = qobject_cast<QLabel *>(w)) {
        text = label->text();
        if (text.isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const QFontMetrics metrics(label->font());
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        QRect needed = metrics.boundingRect(room, flags, text);
        // Tall faces (the Japanese ones) reach past a snug box with their line
        // height alone; a quarter line of it is no cut.
        const bool cut = needed.width() > room.width() + 1 || needed.height() > room.height() + metrics.height() / 4 ||
                         text.endsWith(QStringLiteral("…"));
        return std::pair{needed, cut};
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        text = button->text();
        if (text.isEmpty())
            return std::nullopt;
        const QFontMetrics metrics(button->font());
        const QRect room = button->rect().adjusted(4, 0, -4, 0);
        const QRect needed = metrics.boundingRect(room, Qt::AlignCenter, text);
        return std::pair{needed, needed.width() > room.width() + 1};
    }
    return std::nullopt;
}

inline bool fadedOut(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (const QGraphicsEffect *effect = p->graphicsEffect()) {
            const QVariant opacity = effect->property("opacity");
            if (effect->isEnabled() && opacity.isValid() && opacity.toReal() < 0.05)
                return true;
        }
        if (p == root)
            break;
    }
    return false;
}

inline bool isViewport(const QWidget *w)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w;
}

enum class Placement { Inside, Outside, Partly, ClippedByBox };

// Where the text lies against the boxes it is drawn in, up to the page.
inline Placement placement(const QWidget *w, const QRect &bounds, const QWidget *root)
{
    const QRect own = QRect(w->mapTo(root, QPoint(0, 0)), w->size());
    if (!own.intersects(bounds))
        return Placement::Outside;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect box(p->mapTo(root, QPoint(0, 0)), p->size());
        if (!box.intersects(bounds))
            return Placement::Outside;
        if (!box.contains(bounds)) {
            // Scrolled partly out of a list: not read.
            return isViewport(p) ? Placement::Partly : Placement::ClippedByBox;
        }
        if (p == root)
            break;
    }
    return Placement::Inside;
}

inline void collect(QWidget *w, QWidget *root, std::vector<QWidget *> &inOrder)
{
    inOrder.push_back(w);
    for (QObject *child : w->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && widget->isVisibleTo(root))
            collect(widget, root, inOrder);
    }
}

inline bool isAncestor(const QWidget *ancestor, const QWidget *w)
{
    return ancestor != w && ancestor->isAncestorOf(w);
}

} // namespace detail

// The texts on the page that a reader meets cut or drawn over each other,
// one line each; empty when every text reads whole.
inline QStringList textFaults(QWidget *root)
{
    using namespace detail;
    std::vector<QWidget *> widgets;
    collect(root, root, widgets);
    const QRect page = root->rect();

    // Overlays: a large widget drawn after a text and over it (a sheet, a
    // dialog, a backdrop) hides the text from the check.
    std::vector<std::pair<int, QWidget *>> large;
    for (int i = 0; i < int(widgets.size()); ++i) {
        QWidget *w = widgets[i];
        const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        if (w != root && !fadedOut(w, root) && r.width() * r.height() * 4 >= page.width() * page.height())
            large.emplace_back(i, w);
    }

    QStringList faults;
    std::vector<ShownText> shown;
    for (int i = 0; i < int(widgets.size()); ++i) {
        QWidget *w = widgets[i];
        QString text;
        const std::optional<std::pair<QRect, bool>> own = ownText(w, text);
        if (!own || fadedOut(w, root))
            continue;
        const QRect bounds = own->first.translated(w->mapTo(root, QPoint(0, 0)));
        const Placement where = placement(w, bounds, root);
        if (where == Placement::Outside || where == Placement::Partly)
            continue;
        bool covered = false;
        for (const auto &[order, overlay] : large) {
            if (order > i && !isAncestor(w, overlay) && !isAncestor(overlay, w) && overlay != w &&
                QRect(overlay->mapTo(root, QPoint(0, 0)), overlay->size()).contains(bounds)) {
                covered = true;
                break;
            }
        }
        if (covered)
            continue;
        // A calendar's text may be of any length: its label cuts it on purpose.
        const bool mayBeCut = w->property("cutsLongText").toBool();
        if (own->second && !mayBeCut)
            faults << QStringLiteral("cut: %1").arg(describe(w, text));
        else if (where == Placement::ClippedByBox && !mayBeCut)
            faults << QStringLiteral("clipped by the box it lies in: %1").arg(describe(w, text));
        shown.push_back({w, text, bounds, own->second, i});
    }
    // Two texts over each other (more than a sliver: the descent of one line
    // may touch the next line's ascent).
    constexpr int kSliver = 3;
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b) {
            if (isAncestor(shown[a].widget, shown[b].widget) || isAncestor(shown[b].widget, shown[a].widget))
                continue;
            const QRect both = shown[a].bounds.intersected(shown[b].bounds);
            if (both.width() > kSliver && both.height() > kSliver)
                faults << QStringLiteral("over each other: %1 and %2")
                              .arg(describe(shown[a].widget, shown[a].text), describe(shown[b].widget, shown[b].text));
        }
    }
    return faults;
}

namespace detail {

inline QSet<qint64> &checkedPanels()
{
    static QSet<qint64> keys;
    return keys;
}

} // namespace detail

// Each text fault of the page is a test failure.
inline void checkTexts(QWidget *page)
{
    for (const QString &fault : textFaults(page))
        ADD_FAILURE() << fault.toStdString();
}

// The page as drawn, its texts checked.
inline QImage picture(QWidget *page)
{
    const QImage image = page->grab().toImage();
    checkTexts(page);
    detail::checkedPanels().insert(image.cacheKey());
    return image;
}

inline ::testing::AssertionResult saveSheet(const QString &file, const QList<QImage> &panels,
                                            const QStringList &captions, QSize panelSize, int columns = 4)
{
    for (qsizetype i = 0; i < panels.size(); ++i) {
        if (!detail::checkedPanels().contains(panels[i].cacheKey()))
            return ::testing::AssertionFailure() << "panel " << i << " (" << captions.value(i).toStdString()
                                                 << ") was not taken with gallery::picture()";
    }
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
