#pragma once

#include <QString>
#include <QWidget>

class AnimationClockTimer;
class QAbstractButton;
class QLabel;

// A one-time notice in a room of its own at the top of a screen: a title
// and its message in lines, white on a dark band, with a close button. It
// covers nothing: the screen's content moves down to make its room, so the
// screen's bars and controls stay in reach. It goes with its screen, when
// its close button is clicked, or when its time (if it has one) is over.
// Main thread only.
class NoticeStrip : public QWidget
{
    Q_OBJECT

public:
    NoticeStrip(const QString &title, const QString &message, QWidget *parent = nullptr);

    // A notice at the top of a page laid out by a box layout, below a
    // toolbar standing at its top; nullptr for a page of another layout.
    static NoticeStrip *attachTo(QWidget *page, const QString &title, const QString &message);
    // The notice a page shows, or nullptr.
    static NoticeStrip *of(const QWidget *page);

    // Closes by itself that long after the call (on the animations' clock).
    void closeAfter(int ms);
    // Hides, tells closed() and goes.
    void dismiss();

    QString title() const;
    QString message() const;
    QAbstractButton *closeButton() const { return m_close; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_message;
    QAbstractButton *m_close;
    AnimationClockTimer *m_timer = nullptr;
    bool m_dismissed = false;
};
