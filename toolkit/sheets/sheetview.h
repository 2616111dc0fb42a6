#pragma once

#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/sheets/sheetlook.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QPushButton;

// An alert or action sheet laid over a whole window: the window dims and a
// card with the title, the message and one button per action slides up from
// the bottom (phone sheet), fades in (alert) or hangs above its source
// rectangle with an arrow pointing down (tablet popover). Choosing a button
// closes the view and then runs that action's handler; a tap beside the card
// of a sheet counts as its cancel action. The view deletes itself when gone.
class SheetView : public QWidget
{
    Q_OBJECT
public:
    enum class Layout { PhoneSheet, Alert, Popover };

    static constexpr int kOpenMs = SheetLook::kOpenMs;
    static constexpr int kButtonHeight = 50;
    static constexpr int kArrowHeight = 10;

    SheetView(QWidget *window, const AlertRequest &request, Layout layout);

    // Shows the view and returns at once.
    void open(bool animated = true);

    Layout layout() const { return m_layout; }
    const AlertRequest &request() const { return m_request; }
    // The card with the texts and buttons, in this view's coordinates.
    QRect cardRect() const { return m_card; }
    // Where the popover's arrow points (its tip), in this view's coordinates.
    QPoint arrowTip() const { return m_arrowTip; }
    QList<QPushButton *> buttons() const { return m_buttons; }
    QPushButton *button(const QString &title) const;
    bool isOpening() const;
    // Shown and not yet answered.
    bool isOpen() const { return isVisible() && !m_closing; }

signals:
    void opened();
    // The index of the chosen action in the request, -1 for a tap beside a sheet without a cancel action.
    void finished(int actionIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Block
    {
        QRect rect;
        bool separateCancel = false;
    };

    void build();
    void place();
    int textHeight(int width) const;
    void choose(int actionIndex);
    void setProgress(qreal progress);

    AlertRequest m_request;
    Layout m_layout;
    QWidget *m_texts = nullptr;
    QList<QPushButton *> m_buttons;
    QList<int> m_buttonActions; // action index of each button
    QRect m_card;               // the main card (texts and buttons)
    QRect m_cancelCard;         // a phone sheet's separate cancel button
    QPoint m_arrowTip;
    qreal m_progress = 1;
    bool m_closing = false;
    bool m_pressedOutside = false;
    QPointer<QVariantAnimation> m_animation;
};
