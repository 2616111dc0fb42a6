#include "editing/textentry/textentryoverlays.h"

#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/util/textblock.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCaptionPixelSize = 15;
constexpr int kButtonPixelSize = 14;
constexpr int kButtonPadding = 20;
constexpr int kEdge = 10;

QFont buttonFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(kButtonPixelSize);
    font.setBold(true);
    return font;
}

// Faded out, it takes no clicks, then it goes.
void fadeOutAndRemove(QWidget *view, double seconds)
{
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<QWidget> guard(view);
    ViewAnimation(view).step(seconds).opacity(0.0).startDetached([guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace

TextEntryOverlays::TextEntryOverlays(QPlainTextEdit *textView) : QObject(textView), m_textView(textView)
{
    textView->installEventFilter(this);
}

void TextEntryOverlays::showCaption(const QString &text, std::function<void()> whenGone)
{
    auto *caption = new QLabel(m_textView);
    caption->setObjectName(QStringLiteral("textEntryCaption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setText(text);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = caption->font();
    font.setPixelSize(kCaptionPixelSize);
    font.setBold(true);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, m_textView->palette().color(QPalette::PlaceholderText));
    caption->setPalette(palette);
    ViewLayer::of(caption)->setOpacity(0.0);
    caption->show();
    m_caption = caption;
    place();
    QPointer<QLabel> guard(caption);
    ViewAnimation(caption)
        .step(kCaptionInSeconds)
        .opacity(1.0)
        .step(kCaptionOutSeconds)
        .opacity(0.0)
        .startDetached([guard, whenGone = std::move(whenGone)] {
            if (guard)
                guard->deleteLater();
            if (whenGone)
                whenGone();
        });
}

QPushButton *TextEntryOverlays::makeButton(const QString &title, const QColor &background, std::function<void()> onTap)
{
    auto *button = new QPushButton(m_textView);
    button->setText(title);
    button->setFont(buttonFont(m_textView->font()));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 10px; padding: 0 %2px; }")
                              .arg(background.name(QColor::HexRgb))
                              .arg(kButtonPadding / 2));
    connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    ViewLayer::of(button)->setOpacity(0.0);
    button->show();
    return button;
}

QPushButton *TextEntryOverlays::addToDetailButton(const QString &title, std::function<void()> onTap)
{
    if (m_toDetail)
        m_toDetail->deleteLater();
    // A grey dark enough for its white title.
    QPushButton *button = makeButton(title, QColor(0x8e, 0x8e, 0x93), std::move(onTap));
    button->setObjectName(QStringLiteral("toDetailButton"));
    m_toDetail = button;
    place();
    ViewAnimation(button).step(kDetailInSeconds).opacity(kButtonOpacity).startDetached();
    return button;
}

QPushButton *TextEntryOverlays::replaceCalendarButton(const QString &title, const QColor &color,
                                                      std::function<void()> onTap)
{
    removeCalendarButton();
    // The title as it fits in half the text's width.
    const QFont font = buttonFont(m_textView->font());
    const int half = m_textView->width() / 2;
    // Whole pixels, with the font's own advance as well: a title that fits is never cut.
    const qreal natural = std::max<qreal>(
        TextBlock(title, font, m_textView->width() * 30.0).size(kButtonHeight).width(),
        QFontMetrics(font).horizontalAdvance(title));
    const int measured = int(std::ceil(natural)) + 1;
    const int width = std::min(measured + kButtonPadding, half);
    const QString shown = measured + kButtonPadding <= half
                              ? title
                              : QFontMetrics(font).elidedText(title, Qt::ElideRight, std::max(0, width - kButtonPadding));
    QPushButton *button = makeButton(shown, color, std::move(onTap));
    button->setObjectName(QStringLiteral("calendarButton"));
    button->setProperty("tag", kCalendarButtonTag);
    button->setToolTip(title);
    button->setFixedWidth(width);
    m_calendar = button;
    place();
    ViewAnimation(button).step(kCalendarInSeconds).opacity(kButtonOpacity).startDetached();
    return button;
}

void TextEntryOverlays::removeCalendarButton()
{
    if (QPushButton *old = m_calendar) {
        m_calendar.clear();
        old->setObjectName(QString());
        old->setProperty("tag", QVariant());
        fadeOutAndRemove(old, kCalendarOutSeconds);
    }
}

bool TextEntryOverlays::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the text view still sends events (its focus out) from its
    // destructor, when it is no longer a QPlainTextEdit to compare with.
    if (event->type() == QEvent::Resize && watched == m_textView)
        place();
    return false;
}

void TextEntryOverlays::place()
{
    if (!m_textView)
        return;
    const int w = m_textView->width();
    const int h = m_textView->height();
    const int bandY = h - kBottomBand;
    if (m_caption)
        m_caption->setGeometry(0, bandY, std::max(0, w - 8), kBottomBand);
    if (m_toDetail) {
        const int width = QFontMetrics(m_toDetail->font()).horizontalAdvance(m_toDetail->text()) + kButtonPadding;
        m_toDetail->setGeometry(w - width - kEdge, bandY, width, kButtonHeight);
    }
    if (m_calendar)
        m_calendar->setGeometry(kEdge, bandY, m_calendar->width(), kButtonHeight);
}
