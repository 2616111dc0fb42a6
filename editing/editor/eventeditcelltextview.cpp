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
      m_placeholder(new QLabel(contentView())), m_separator(new QWidget(contentView()))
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
    m_placeholder->setFont(font);
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->setAutoFillBackground(true);

    QPalette text = m_inputtext->palette();
    text.setColor(QPalette::Base, EditLook::rowBackColor());
    text.setColor(QPalette::Text, EditLook::rowTextColor());
    m_inputtext->setPalette(text);
    QPalette place = m_placeholder->palette();
    place.setColor(QPalette::WindowText, EditLook::placeholderColor());
    m_placeholder->setPalette(place);
    QPalette content = contentView()->palette();
    content.setColor(QPalette::Window, EditLook::rowBackColor());
    contentView()->setPalette(content);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, EditLook::separatorColor());
    m_separator->setPalette(line);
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
