#include "editing/editor/eventeditcelldate.h"

#include "editing/presenting/editlook.h"

#include <QLabel>

namespace {

constexpr int kInset = 15;
constexpr int kTitleWidth = 90;
constexpr int kTextPixelSize = 17;

QLabel *label(QWidget *parent, const QColor &color, Qt::Alignment alignment)
{
    QLabel *l = EditLook::plainLabel(parent, kTextPixelSize, color);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

} // namespace

EventEditCellDate::EventEditCellDate(QWidget *parent)
    : ListRow(QStringLiteral("EventEditCellDate"), parent),
      m_startTitle(label(contentView(), EditLook::rowTextColor(), Qt::AlignLeft)),
      m_startDate(label(contentView(), EditLook::detailTextColor(), Qt::AlignRight)),
      m_endTitle(label(contentView(), EditLook::rowTextColor(), Qt::AlignLeft)),
      m_endDate(label(contentView(), EditLook::detailTextColor(), Qt::AlignRight)),
      m_separator(EditLook::dressRow(contentView()))
{
    setSwipeEnabled(false);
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
