#include "editing/editor/eventeditcelltextview.h"

#include "editing/presenting/editlook.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr int kTextPixelSize = 18;
constexpr int kTopInset = 5;

} // namespace

EventEditCellTextView::EventEditCellTextView(QWidget *parent)
    : ListRow(QStringLiteral("EventEditCellTextView"), parent), m_inputtext(new QPlainTextEdit(contentView())),
      m_placeholder(EditLook::plainLabel(contentView(), kTextPixelSize, EditLook::placeholderColor())),
      m_separator(EditLook::dressRow(contentView()))
{
    setSwipeEnabled(false);
    m_inputtext->setReadOnly(true);
    m_inputtext->setFrameShape(QFrame::NoFrame);
    m_inputtext->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inputtext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inputtext->setFocusPolicy(Qt::NoFocus);
    m_inputtext->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_inputtext->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_inputtext->document()->setDocumentMargin(2);
    QFont font = m_inputtext->font();
    font.setPixelSize(kTextPixelSize);
    m_inputtext->setFont(font);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    EditLook::setColor(m_inputtext, QPalette::Base, EditLook::rowBackColor());
    EditLook::setColor(m_inputtext, QPalette::Text, EditLook::rowTextColor());
}

void EventEditCellTextView::setHeight(int height)
{
    m_height = height == 0 ? 44 : height;
    resize(width(), m_height);
    layoutContent();
}

void EventEditCellTextView::setText(const QString &text)
{
    m_inputtext->setPlainText(text);
    autoPlaceHolder();
}

void EventEditCellTextView::setPlaceholderText(const QString &text)
{
    m_placeholder->setText(text);
}

void EventEditCellTextView::autoPlaceHolder()
{
    m_placeholder->setVisible(m_inputtext->toPlainText().isEmpty());
}

void EventEditCellTextView::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutContent();
}

void EventEditCellTextView::layoutContent()
{
    const int w = std::max(0, width() - kInset);
    m_inputtext->setGeometry(kInset, kTopInset, w - kInset / 2, std::max(0, m_height - 10));
    m_placeholder->setGeometry(kInset + 2, kTopInset, w, kPlaceholderHeight);
    m_separator->setGeometry(kInset, height() - 1, w, 1);
}
