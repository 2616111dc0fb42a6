#include "editing/editor/eventeditcelltextview.h"

#include "core/interfaces/urlopening.h"
#include "editing/presenting/editlook.h"
#include "toolkit/gestures/gesturerouter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>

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
    m_inputtext->document()->setDocumentMargin(2);
    QFont font = m_inputtext->font();
    font.setPixelSize(kTextPixelSize);
    m_inputtext->setFont(font);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taps reach the row's own handler after this one; a tap on a link is the link's.
    m_inputtext->setTextInteractionFlags(Qt::NoTextInteraction);
    GestureRouter::instance().setTapHandler(this, [this](const GestureEvent &event) {
        const QString href = m_inputtext->anchorAt(m_inputtext->viewport()->mapFrom(this, event.position.toPoint()));
        if (href.isEmpty())
            return;
        m_linkTapped = true;
        UrlOpening::open(QUrl(href, QUrl::StrictMode));
    });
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

void EventEditCellTextView::setLinkedText(const QString &text)
{
    m_inputtext->clear();
    QTextCursor cursor(m_inputtext->document());
    const QTextCharFormat plain;
    QTextCharFormat link;
    link.setForeground(EditLook::checkColor());
    link.setFontUnderline(true);
    link.setAnchor(true);
    int at = 0;
    for (const Link &found : linksIn(text)) {
        cursor.insertText(text.mid(at, found.start - at), plain);
        link.setAnchorHref(found.url.toString(QUrl::FullyEncoded));
        cursor.insertText(text.mid(found.start, found.length), link);
        at = found.start + found.length;
    }
    cursor.insertText(text.mid(at), plain);
    autoPlaceHolder();
}

QList<EventEditCellTextView::Link> EventEditCellTextView::linksIn(const QString &text)
{
    static const QRegularExpression kAddress(QStringLiteral("(?:https?://|mailto:|tel:)[^\\s<>\"]+"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QString kSentenceEnd = QStringLiteral(".,;:!?)]}'\"、。");
    QList<Link> links;
    for (auto it = kAddress.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString address = match.captured();
        while (!address.isEmpty() && kSentenceEnd.contains(address.back()))
            address.chop(1);
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // A scheme alone is no address.
        if (!url.isValid() || address.size() <= scheme.size() + 1)
            continue;
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")
            && scheme != QLatin1String("tel"))
            continue;
        links.append({int(match.capturedStart()), int(address.size()), url});
    }
    return links;
}

bool EventEditCellTextView::takeLinkTap()
{
    return std::exchange(m_linkTapped, false);
}

void EventEditCellTextView::prepareForReuse()
{
    ListRow::prepareForReuse();
    m_linkTapped = false;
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
