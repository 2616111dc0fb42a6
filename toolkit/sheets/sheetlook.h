#pragma once

#include "toolkit/animation/viewanimation.h"
#include "toolkit/style/skinfont.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

// The look that alerts, action sheets and the other cards laid over a window
// share: the card, its rounding and margin, the dimming behind it, the button
// colours, the plain-text labels, and the way they come and go.
namespace SheetLook {

constexpr int kMargin = 8;
constexpr int kRadius = 13;
constexpr qreal kDim = 0.4;

inline const QColor kBlue{0, 122, 255};
inline const QColor kRed{255, 59, 48};
inline const QColor kCard{250, 250, 250};
inline const QColor kSeparator{0xdb, 0xdb, 0xdf};

// A flat button's style sheet: the title in ink, darker while pressed.
inline QString buttonStyle(const QColor &ink)
{
    return QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                          "QPushButton:pressed { background: rgba(0, 0, 0, 20); }")
        .arg(ink.name());
}

// A label of plain text that wraps, in font and colour.
inline QLabel *textLabel(QWidget *parent, const QString &text, const SkinFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

constexpr int kOpenMs = 250;

// The keys go back where they were before a card came, when it goes (a
// click on one of its buttons had taken them), unless they have moved on to
// another widget meanwhile.
inline const char *const kFocusBefore = "sheetLookFocusBefore";

inline void rememberFocus(QWidget *view)
{
    QWidget *focus = view->window() ? view->window()->focusWidget() : nullptr;
    if (focus && focus != view && !view->isAncestorOf(focus))
        view->setProperty(kFocusBefore, QVariant::fromValue(QPointer<QWidget>(focus)));
}

inline void returnFocus(QWidget *view)
{
    const QPointer<QWidget> before = view->property(kFocusBefore).value<QPointer<QWidget>>();
    if (!before || !before->isVisible() || !view->window())
        return;
    QWidget *now = view->window()->focusWidget();
    if (!now || now == view || view->isAncestorOf(now))
        before->setFocus(Qt::OtherFocusReason);
}

// The opening: progress from 0 to 1; a run that can be stopped where it is.
inline QPointer<QVariantAnimation> animateIn(QWidget *view, std::function<void(qreal)> setProgress,
                                             std::function<void()> opened = {})
{
    return ViewAnimation(view)
        .step(kOpenMs / 1000.0, QEasingCurve::OutCubic)
        .value(0.0, 1.0, std::move(setProgress))
        .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
        .startDetached(std::move(opened));
}

// The closing after a choice: the buttons off and touches through to the
// window at once, then progress back to 0; then the view goes.
inline void animateOutAndDelete(QWidget *view, const QList<QPushButton *> &buttons, qreal progress,
                                std::function<void(qreal)> setProgress)
{
    returnFocus(view);
    for (QPushButton *b : buttons)
        b->setEnabled(false);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewAnimation(view)
        .step(kOpenMs / 1000.0, QEasingCurve::Linear)
        .value(progress, 0.0, std::move(setProgress))
        .startDetached([view] {
            view->hide();
            view->deleteLater();
        });
}

} // namespace SheetLook
