#pragma once

#include "toolkit/sheets/sheetlook.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// A dialog of the hand-over laid over a whole window: the window dims and a
// card with a heading, the dialog's content and a row of buttons rises into
// the middle. Every button closes the dialog and then runs its handler;
// Escape is the cancelling button (the last unless set). Texts are plain text. The dialog deletes itself
// when it has gone. Main thread only.
class HandOverDialog : public QWidget
{
public:
    static constexpr int kOpenMs = SheetLook::kOpenMs;
    static constexpr int kButtonHeight = 44;
    static constexpr int kMaxCardWidth = 340;

    HandOverDialog(QWidget *window, const QString &heading);

    // Shows the dialog and returns at once.
    void open();
    bool isClosing() const { return m_closing; }

    QList<QPushButton *> buttons() const { return m_buttons; }
    QPushButton *button(const QString &title) const;
    // The card, in this view's coordinates, at rest.
    QRect cardRect() const { return m_card; }

protected:
    // Adds a button after the others.
    QPushButton *addButton(const QString &title, std::function<void()> handler);
    void setCancelButton(int index) { m_cancelButton = index; }
    QVBoxLayout *contentLayout() const { return m_content; }
    // A label of plain text that wraps.
    QLabel *addText(const QString &text, bool bold);
    // Runs the button's handler once the dialog started closing.
    void choose(int index);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void setProgress(qreal progress);

    QWidget *m_body;
    QVBoxLayout *m_content;
    QList<QPushButton *> m_buttons;
    QList<std::function<void()>> m_handlers;
    QRect m_card;
    int m_cancelButton = -1;
    qreal m_progress = 0;
    bool m_closing = false;
    QPointer<QVariantAnimation> m_animation;
};

// The share dialog: the event's two items (its title, and its date with the
// notes) with Copy, E-mail and Close.
class ShareSheet final : public HandOverDialog
{
public:
    ShareSheet(QWidget *window, const QString &title, const QString &body, std::function<void()> copy,
               std::function<void()> mail);

    QLabel *titleLabel() const { return m_title; }
    QPlainTextEdit *bodyView() const { return m_body; }

private:
    QLabel *m_title;
    QPlainTextEdit *m_body;
};

// The compose dialog of a post: the text to edit, Cancel and Send.
class TweetComposeSheet final : public HandOverDialog
{
public:
    // send gets the text as it stands; both end in done.
    TweetComposeSheet(QWidget *window, const QString &text, std::function<void(const QString &)> send,
                      std::function<void()> done);

    QPlainTextEdit *editor() const { return m_editor; }

private:
    QPlainTextEdit *m_editor;
};
