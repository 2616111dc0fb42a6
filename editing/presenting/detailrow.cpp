#include "editing/presenting/detailrow.h"

#include "editing/presenting/editlook.h"
#include "toolkit/list/sectionedlist.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kTrailingMargin = 10;
constexpr int kGap = 8;

QLabel *plainLabel(QWidget *parent, bool bold = false)
{
    return EditLook::plainLabel(parent, DetailRow::kTextPixelSize, EditLook::rowTextColor(), bold);
}

void setTextColor(QLabel *label, const QColor &color)
{
    EditLook::setColor(label, QPalette::WindowText, color);
}

} // namespace

DetailRow::DetailRow(const QString &reuseIdentifier, QWidget *parent)
    : ListRow(reuseIdentifier, parent), m_textLabel(plainLabel(contentView())),
      m_detailLabel(plainLabel(contentView())), m_indicator(plainLabel(contentView(), true)),
      m_separator(EditLook::dressRow(contentView()))
{
    setSwipeEnabled(false);
    m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_indicator->setAlignment(Qt::AlignCenter);
    applyLook();
}

DetailRow *DetailRow::dequeue(SectionedList &list, const QString &reuseIdentifier)
{
    if (ListRow *pooled = list.dequeueReusableRow(reuseIdentifier))
        return static_cast<DetailRow *>(pooled);
    return new DetailRow(reuseIdentifier);
}

void DetailRow::setText(const QString &text)
{
    m_text = text;
    layoutContent();
}

void DetailRow::setDetailText(const QString &text)
{
    m_detail = text;
    layoutContent();
}

void DetailRow::setAccessory(Accessory accessory)
{
    m_accessory = accessory;
    switch (accessory) {
    case Accessory::None:
        m_indicator->clear();
        break;
    case Accessory::DisclosureIndicator:
        m_indicator->setText(QStringLiteral("›"));
        break;
    case Accessory::Checkmark:
        m_indicator->setText(QStringLiteral("✓"));
        break;
    }
    applyLook();
    layoutContent();
}

void DetailRow::setAccessoryView(QWidget *view)
{
    // The old one may be the sender of what brought the row back.
    if (m_accessoryView && m_accessoryView != view) {
        m_accessoryView->hide();
        m_accessoryView->deleteLater();
    }
    m_accessoryView = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    layoutContent();
}

void DetailRow::setSelectedLook(bool selected)
{
    m_selected = selected;
    applyLook();
}

void DetailRow::applyLook()
{
    EditLook::setColor(contentView(), QPalette::Window,
                       m_selected ? EditLook::selectedRowColor() : EditLook::rowBackColor());
    setTextColor(m_textLabel, EditLook::rowTextColor());
    setTextColor(m_detailLabel, EditLook::detailTextColor());
    setTextColor(m_indicator,
                 m_accessory == Accessory::Checkmark ? EditLook::checkColor() : EditLook::detailTextColor());
}

void DetailRow::prepareForReuse()
{
    ListRow::prepareForReuse();
    setAccessoryView(nullptr);
    setAccessory(Accessory::None);
    setSelectedLook(false);
    m_text.clear();
    m_detail.clear();
    layoutContent();
}

void DetailRow::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutContent();
}

void DetailRow::layoutContent()
{
    const int w = width();
    const int h = height();
    int trailing = w - kTrailingMargin;
    if (m_accessoryView) {
        const QSize size = m_accessoryView->size().isEmpty() ? m_accessoryView->sizeHint() : m_accessoryView->size();
        m_accessoryView->setGeometry(trailing - size.width(), (h - size.height()) / 2, size.width(), size.height());
        trailing -= size.width() + kGap;
        m_indicator->hide();
    } else if (m_accessory != Accessory::None) {
        m_indicator->setGeometry(trailing - kAccessoryWidth, 0, kAccessoryWidth, h);
        m_indicator->show();
        trailing -= kAccessoryWidth;
    } else {
        m_indicator->hide();
    }
    const int room = std::max(0, trailing - kLeadingMargin);
    // The text keeps what it needs up to half the room; the detail the rest.
    const int textNeed = m_textLabel->fontMetrics().horizontalAdvance(m_text) + 2;
    const int textWidth = m_detail.isEmpty() ? room : std::min(textNeed, room / 2);
    const int detailWidth = m_detail.isEmpty() ? 0 : std::max(0, room - textWidth - kGap);
    m_detailLabel->setGeometry(trailing - detailWidth, 0, detailWidth, h);
    m_detailLabel->setText(m_detailLabel->fontMetrics().elidedText(m_detail, Qt::ElideRight, detailWidth));
    m_textLabel->setGeometry(kLeadingMargin, 0, textWidth, h);
    m_textLabel->setText(m_textLabel->fontMetrics().elidedText(m_text, Qt::ElideRight, textWidth));
    m_separator->setGeometry(kLeadingMargin, h - 1, std::max(0, w - kLeadingMargin), 1);
}
