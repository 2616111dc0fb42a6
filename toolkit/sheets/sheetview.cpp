#include "toolkit/sheets/sheetview.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/sheets/sheetlook.h"
#include "toolkit/style/skinfont.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using namespace SheetLook;

constexpr int kAlertWidth = 270;
constexpr int kPopoverWidth = 304;

} // namespace

SheetView::SheetView(QWidget *window, const AlertRequest &request, Layout layout)
    : QWidget(window), m_request(request), m_layout(layout)
{
    setAttribute(Qt::WA_NoSystemBackground);
    window->installEventFilter(this);
    build();
    setGeometry(window->rect());
}

void SheetView::build()
{
    const bool alert = m_layout == Layout::Alert;
    if (!m_request.title.isEmpty() || !m_request.message.isEmpty()) {
        m_texts = new QWidget(this);
        auto *column = new QVBoxLayout(m_texts);
        column->setContentsMargins(16, alert ? 18 : 14, 16, alert ? 18 : 14);
        column->setSpacing(4);
        const QColor ink = alert ? QColor(Qt::black) : QColor(0x8f, 0x8f, 0x94);
        if (!m_request.title.isEmpty())
            column->addWidget(textLabel(m_texts, m_request.title,
                                        {QStringLiteral("Helvetica-Bold"), alert ? 17.0 : 13.0}, ink));
        if (!m_request.message.isEmpty())
            column->addWidget(textLabel(m_texts, m_request.message, {QStringLiteral("Helvetica"), 13}, ink));
    }
    for (int i = 0; i < m_request.actions.size(); ++i) {
        const AlertAction &action = m_request.actions[i];
        const bool cancel = action.style == AlertAction::Style::Cancel;
        // A popover has no cancel button: a tap beside it cancels.
        if (cancel && m_layout == Layout::Popover)
            continue;
        auto *button = new QPushButton(action.title, this);
        button->setFlat(true);
        button->setFont(SkinFont{cancel ? QStringLiteral("Helvetica-Bold") : QStringLiteral("Helvetica"),
                                 alert ? 17.0 : 20.0}
                            .font());
        const QColor ink = action.style == AlertAction::Style::Destructive ? kRed : kBlue;
        button->setStyleSheet(buttonStyle(ink));
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        m_buttons.append(button);
        m_buttonActions.append(i);
    }
}

int SheetView::textHeight(int width) const
{
    if (!m_texts)
        return 0;
    return m_texts->layout()->hasHeightForWidth() ? m_texts->layout()->heightForWidth(width)
                                                  : m_texts->sizeHint().height();
}

// Card and button places at rest; the opening slide shifts them.
void SheetView::place()
{
    const int w = width();
    const int h = height();
    const int buttonHeight = m_layout == Layout::Alert ? 44 : kButtonHeight;
    QList<int> stacked;
    int cancelButton = -1;
    for (int b = 0; b < m_buttons.size(); ++b) {
        const bool cancel = m_request.actions[m_buttonActions[b]].style == AlertAction::Style::Cancel;
        if (cancel && m_layout == Layout::PhoneSheet && cancelButton < 0)
            cancelButton = b;
        else
            stacked.append(b);
    }
    const bool sideBySide = m_layout == Layout::Alert && m_buttons.size() == 2;
    const int cardWidth = m_layout == Layout::Alert     ? std::min(kAlertWidth, w - 2 * kMargin)
                          : m_layout == Layout::Popover ? std::min(kPopoverWidth, w - 2 * kMargin)
                                                        : w - 2 * kMargin;
    const int texts = textHeight(cardWidth);
    const int buttonsHeight = sideBySide ? buttonHeight : static_cast<int>(stacked.size()) * buttonHeight;
    const int cardHeight = texts + buttonsHeight;

    QPoint topLeft;
    m_cancelCard = {};
    switch (m_layout) {
    case Layout::PhoneSheet: {
        int bottom = h - kMargin;
        if (cancelButton >= 0) {
            m_cancelCard = QRect(kMargin, bottom - buttonHeight, cardWidth, buttonHeight);
            bottom = m_cancelCard.top() - kMargin;
        }
        topLeft = QPoint(kMargin, std::max(kMargin, bottom - cardHeight));
        break;
    }
    case Layout::Alert:
        topLeft = QPoint((w - cardWidth) / 2, std::max(kMargin, (h - cardHeight) / 2));
        break;
    case Layout::Popover: {
        QRect source = m_request.sourceRect;
        if (QWidget *view = m_request.sourceView) {
            if (source.isNull())
                source = view->rect();
            source.moveTopLeft(view->mapTo(parentWidget(), source.topLeft()));
        }
        m_arrowTip = QPoint(source.center().x(), source.top());
        const int left = std::clamp(m_arrowTip.x() - cardWidth / 2, kMargin, std::max(kMargin, w - kMargin - cardWidth));
        topLeft = QPoint(left, std::max(kMargin, m_arrowTip.y() - kArrowHeight - cardHeight));
        break;
    }
    }
    m_card = QRect(topLeft, QSize(cardWidth, cardHeight));

    const int shift = m_layout == Layout::PhoneSheet ? static_cast<int>(std::lround((1 - m_progress) * (h - m_card.top())))
                                                     : 0;
    if (m_texts)
        m_texts->setGeometry(m_card.left(), m_card.top() + shift, cardWidth, texts);
    int y = m_card.top() + texts;
    for (int i = 0; i < stacked.size(); ++i) {
        QPushButton *button = m_buttons[stacked[i]];
        if (sideBySide)
            button->setGeometry(m_card.left() + i * cardWidth / 2, y + shift, cardWidth / 2, buttonHeight);
        else
            button->setGeometry(m_card.left(), y + i * buttonHeight + shift, cardWidth, buttonHeight);
    }
    if (cancelButton >= 0)
        m_buttons[cancelButton]->setGeometry(m_cancelCard.translated(0, shift));
    update();
}

void SheetView::open(bool animated)
{
    rememberFocus(this);
    show();
    raise();
    if (!animated) {
        setProgress(1);
        emit opened();
        return;
    }
    // A choice during the opening closes from where the sheet stands.
    m_animation = animateIn(
        this, [this](qreal progress) { setProgress(progress); }, [this] { emit opened(); });
}

bool SheetView::isOpening() const
{
    return ViewAnimation::isRunning(m_animation);
}

void SheetView::setProgress(qreal progress)
{
    m_progress = progress;
    place();
}

QPushButton *SheetView::button(const QString &title) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == title)
            return b;
    }
    return nullptr;
}

void SheetView::choose(int actionIndex)
{
    if (m_closing)
        return;
    m_closing = true;
    ViewAnimation::interrupt(m_animation);
    // Out of the way at once; the window is the user's again.
    animateOutAndDelete(this, m_buttons, m_progress, [this](qreal progress) { setProgress(progress); });

    const std::function<void()> handler =
        actionIndex >= 0 && actionIndex < m_request.actions.size() ? m_request.actions[actionIndex].handler : nullptr;
    emit finished(actionIndex);
    if (handler)
        handler();
}

void SheetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_layout != Layout::Popover)
        painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(255 * kDim * m_progress)));
    else
        painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(255 * 0.15 * m_progress)));

    const int shift = m_layout == Layout::PhoneSheet ? static_cast<int>(std::lround((1 - m_progress) * (height() - m_card.top())))
                                                     : 0;
    QPainterPath card;
    card.addRoundedRect(m_card.translated(0, shift), kRadius, kRadius);
    if (m_layout == Layout::Popover) {
        QPolygonF arrow;
        arrow << QPointF(m_arrowTip.x() - kArrowHeight, m_card.bottom() + 1)
              << QPointF(m_arrowTip.x(), m_card.bottom() + 1 + kArrowHeight)
              << QPointF(m_arrowTip.x() + kArrowHeight, m_card.bottom() + 1);
        QPainterPath tip;
        tip.addPolygon(arrow);
        card = card.united(tip);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(kCard);
    painter.drawPath(card);
    if (!m_cancelCard.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(m_cancelCard.translated(0, shift), kRadius, kRadius);
    }

    // Lines between the texts and the buttons, and between the buttons.
    painter.setPen(QPen(kSeparator, 1));
    for (QPushButton *b : std::as_const(m_buttons)) {
        const QRect r = b->geometry();
        if (m_cancelCard.translated(0, shift) == r)
            continue;
        if (r.top() > m_card.top() + shift)
            painter.drawLine(QPointF(r.left(), r.top() - 0.5), QPointF(r.right() + 1, r.top() - 0.5));
        if (r.left() > m_card.left())
            painter.drawLine(QPointF(r.left() - 0.5, r.top()), QPointF(r.left() - 0.5, r.bottom() + 1));
    }
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    m_pressedOutside = !m_card.contains(event->position().toPoint()) && !m_cancelCard.contains(event->position().toPoint());
    event->accept();
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool outside = !m_card.contains(event->position().toPoint()) && !m_cancelCard.contains(event->position().toPoint());
    event->accept();
    if (!m_pressedOutside || !outside || m_layout == Layout::Alert)
        return;
    m_pressedOutside = false;
    int cancel = -1;
    for (int i = 0; i < m_request.actions.size(); ++i) {
        if (m_request.actions[i].style == AlertAction::Style::Cancel) {
            cancel = i;
            break;
        }
    }
    // A phone sheet without a cancel button cannot be waved away.
    if (cancel < 0 && m_layout == Layout::PhoneSheet)
        return;
    choose(cancel);
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
