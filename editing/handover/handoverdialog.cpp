#include "editing/handover/handoverdialog.h"

#include "core/foundation/localizer.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/sheets/sheetlook.h"
#include "toolkit/style/skinfont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using namespace SheetLook;

constexpr int kRise = 40;
constexpr int kBodyLines = 6;

const QColor kInk(0x1c, 0x1c, 0x1e);

void paintText(QWidget *widget, const QColor &ink, const QColor &ground)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::Window, ground);
    widget->setPalette(palette);
}

QPlainTextEdit *textBox(QWidget *parent, const QString &text, bool readOnly)
{
    auto *box = new QPlainTextEdit(parent);
    box->setPlainText(text);
    box->setReadOnly(readOnly);
    box->setFont(SkinFont{QStringLiteral("Helvetica"), 15}.font());
    box->setFrameShape(readOnly ? QFrame::NoFrame : QFrame::StyledPanel);
    // Lines wrap, a long link too: the box never scrolls sideways.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read-only text lines up with the labels above it.
    if (readOnly)
        box->document()->setDocumentMargin(0);
    paintText(box, kInk, readOnly ? kCard : QColor(Qt::white));
    box->setFixedHeight(box->fontMetrics().lineSpacing() * kBodyLines + 12);
    return box;
}

} // namespace

HandOverDialog::HandOverDialog(QWidget *window, const QString &heading)
    : QWidget(window), m_body(new QWidget(this)), m_content(new QVBoxLayout)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    window->installEventFilter(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(16, 14, 16, 10);
    column->setSpacing(8);
    QLabel *title = addText(heading, true);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(title);
    m_content->setSpacing(6);
    column->addLayout(m_content);
    setGeometry(window->rect());
    hide();
}

QLabel *HandOverDialog::addText(const QString &text, bool bold)
{
    QLabel *label = textLabel(
        m_body, text, {bold ? QStringLiteral("Helvetica-Bold") : QStringLiteral("Helvetica"), bold ? 17.0 : 15.0}, kInk);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *HandOverDialog::addButton(const QString &title, std::function<void()> handler)
{
    auto *button = new QPushButton(title, this);
    button->setFlat(true);
    button->setFont(SkinFont{QStringLiteral("Helvetica"), 17}.font());
    button->setStyleSheet(buttonStyle(kBlue));
    const int index = int(m_buttons.size());
    connect(button, &QPushButton::clicked, this, [this, index] { choose(index); });
    m_buttons.append(button);
    m_handlers.append(std::move(handler));
    place();
    return button;
}

QPushButton *HandOverDialog::button(const QString &title) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == title)
            return b;
    }
    return nullptr;
}

void HandOverDialog::open()
{
    rememberFocus(this);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    m_animation = animateIn(this, [this](qreal progress) { setProgress(progress); });
}

void HandOverDialog::choose(int index)
{
    if (m_closing || index < 0 || index >= m_handlers.size())
        return;
    m_closing = true;
    ViewAnimation::interrupt(m_animation);
    animateOutAndDelete(this, m_buttons, m_progress, [this](qreal progress) { setProgress(progress); });
    if (const std::function<void()> handler = m_handlers.at(index))
        handler();
}

void HandOverDialog::setProgress(qreal progress)
{
    m_progress = progress;
    place();
}

void HandOverDialog::place()
{
    const int cardWidth = std::min(kMaxCardWidth, width() - 2 * kMargin);
    const int bodyHeight = m_body->layout()->hasHeightForWidth() ? m_body->layout()->heightForWidth(cardWidth)
                                                                 : m_body->sizeHint().height();
    const int cardHeight = std::min(bodyHeight + kButtonHeight, height() - 2 * kMargin);
    m_card = QRect((width() - cardWidth) / 2, std::max(kMargin, (height() - cardHeight) / 2), cardWidth, cardHeight);
    const int rise = int(std::lround((1 - m_progress) * kRise));
    const QRect card = m_card.translated(0, rise);
    m_body->setGeometry(card.left(), card.top(), cardWidth, cardHeight - kButtonHeight);
    const int count = int(m_buttons.size());
    for (int i = 0; i < count; ++i) {
        const int left = card.left() + i * cardWidth / count;
        const int right = card.left() + (i + 1) * cardWidth / count;
        m_buttons[i]->setGeometry(left, card.bottom() + 1 - kButtonHeight, right - left, kButtonHeight);
    }
    update();
}

void HandOverDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * kDim * m_progress)));
    const QRect card = m_card.translated(0, int(std::lround((1 - m_progress) * kRise)));
    QPainterPath path;
    path.addRoundedRect(card, kRadius, kRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCard);
    painter.drawPath(path);
    painter.setPen(QPen(kSeparator, 1));
    const qreal line = card.bottom() + 1 - kButtonHeight - 0.5;
    painter.drawLine(QPointF(card.left(), line), QPointF(card.right() + 1, line));
    for (int i = 1; i < m_buttons.size(); ++i) {
        const qreal x = m_buttons[i]->geometry().left() - 0.5;
        painter.drawLine(QPointF(x, line), QPointF(x, card.bottom() + 1));
    }
}

void HandOverDialog::mousePressEvent(QMouseEvent *event)
{
    // Nothing under the dialog takes a touch while it is up.
    event->accept();
}

void HandOverDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_buttons.isEmpty()) {
        choose(m_cancelButton >= 0 ? m_cancelButton : int(m_buttons.size()) - 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void HandOverDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool HandOverDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// --- The share dialog --------------------------------------------------------------------

ShareSheet::ShareSheet(QWidget *window, const QString &title, const QString &body, std::function<void()> copy,
                       std::function<void()> mail)
    : HandOverDialog(window, L(QStringLiteral("HANDOVER_SHARE")))
{
    m_title = addText(title, true);
    contentLayout()->addWidget(m_title);
    m_body = textBox(this, body, true);
    contentLayout()->addWidget(m_body);
    addButton(L(QStringLiteral("HANDOVER_COPY")), std::move(copy));
    addButton(L(QStringLiteral("HANDOVER_MAIL")), std::move(mail));
    addButton(L(QStringLiteral("HANDOVER_CLOSE")), {});
}

// --- The compose dialog -----------------------------------------------------------------

TweetComposeSheet::TweetComposeSheet(QWidget *window, const QString &text, std::function<void(const QString &)> send,
                                     std::function<void()> done)
    : HandOverDialog(window, L(QStringLiteral("HANDOVER_POST")))
{
    m_editor = textBox(this, text, false);
    contentLayout()->addWidget(m_editor);
    addButton(L(QStringLiteral("CANCEL")), done);
    setCancelButton(0);
    addButton(L(QStringLiteral("HANDOVER_SEND")), [this, send = std::move(send), done] {
        send(m_editor->toPlainText());
        if (done)
            done();
    });
}
