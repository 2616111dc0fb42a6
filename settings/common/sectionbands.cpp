#include "settings/common/sectionbands.h"

#include "settings/common/settingslook.h"
#include "toolkit/list/sectionedlist.h"

#include <QLabel>

namespace {

constexpr int kSideMargin = 16;
constexpr int kOuterMargin = 16; // above a header, below a footer
constexpr int kInnerMargin = 6;  // next to the rows
constexpr int kTextPixelSize = 13;

QFont bandFont()
{
    QFont font;
    font.setPixelSize(kTextPixelSize);
    return font;
}

QLabel *band(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(bandFont());
    // In the list's viewport a child would take the Base role's text colour.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SettingsLook::bandTextColor());
    label->setPalette(palette);
    return label;
}

} // namespace

namespace SectionBands {

int height(const SectionedList &list, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const int width = std::max(1, list.viewport()->width() - 2 * kSideMargin);
    const QRect bounds = QFontMetrics(bandFont()).boundingRect(QRect(0, 0, width, 10000),
                                                               Qt::TextWordWrap | Qt::AlignLeft, text);
    return bounds.height() + kOuterMargin + kInnerMargin;
}

QLabel *header(const QString &text)
{
    QLabel *label = band(text);
    label->setContentsMargins(kSideMargin, kOuterMargin, kSideMargin, kInnerMargin);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QLabel *footer(const QString &text)
{
    QLabel *label = band(text);
    label->setContentsMargins(kSideMargin, kInnerMargin, kSideMargin, kOuterMargin);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void paintGround(SectionedList &list)
{
    QPalette palette = list.viewport()->palette();
    palette.setColor(QPalette::Base, SettingsLook::listBackColor());
    list.viewport()->setPalette(palette);
}

} // namespace SectionBands
