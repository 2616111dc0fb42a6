#include "editing/editor/eventeditcelldate.h"

#include "editing/presenting/editlook.h"

#include <QLabel>

namespace {

constexpr int kInset = 15;
constexpr int kTitleWidth = 90;
constexpr int kTextPixelSize = 17;

QLabel *label(QWidget *parent, const QColor &color, Qt::Alignment alignment)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = l->font();
    font.setPixelSize(kTextPixelSize);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

} // namespace

EventEditCellDate::EventEditCellDate(QWidget *parent)
    : ListRow(QStringLiteral("EventEditCellDate"), parent),
      m_startTitle(label(contentView(), EditLook::rowTextColor(), Qt::AlignLeft)),
      m_startDate(label(contentView(), EditLook::detailTextColor(), Qt::AlignRight)),
      m_endTitle(label(contentView(), EditLook::rowTextColor(), Qt::AlignLeft)),
      m_endDate(label(contentView(), EditLook::detailTextColor(), Qt::AlignRight)),
      m_separator(new QWidget(contentView()))
{
    setSwipeEnabled(false);
    QPalette content = contentView()->palette();
    content.setColor(QPalette::Window, EditLook::rowBackColor());
    contentView()->setPalette(content);
    m_separator->setAutoFillBackground(true);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, EditLook::separatorColor());
    m_separator->setPalette(line);
}

void EventEditCellDate::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    const int line = height() / 2;
    const int dateWidth = std::max(0, width() - 2 * kInset - kTitleWidth);
    m_startTitle->setGeometry(kInset, 0, kTitleWidth, line);
    m_startDate->setGeometry(kInset + kTitleWidth, 0, dateWidth, line);
    m_endTitle->setGeometry(kInset, line, kTitleWidth, line);
    m_endDate->setGeometry(kInset + kTitleWidth, line, dateWidth, height() - line);
    m_separator->setGeometry(kInset, height() - 1, std::max(0, width() - kInset), 1);
}
