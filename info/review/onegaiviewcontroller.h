#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

// The author's request: a short personal text asking for a review in the
// store, with three answers. Each answer sets the request counter
// (keyOnegaiStrCnt): later 0, review and close -99999; review also sends the
// user to the review page. A user who was sent there before is thanked first.
// Presented over the settings screen; closes itself.
class OnegaiViewController : public QWidget
{
public:
    static constexpr qint64 kCountLater = 0;
    static constexpr qint64 kCountNever = -99999;

    explicit OnegaiViewController(QWidget *parent = nullptr);

    // At every appearance: the thank-you alert when the review marker is set.
    void viewWillAppear();
    void tapAtode();
    void tapReview();
    void tapClose();
    void closeView();

    QPushButton *laterButton() const { return m_later; }
    QPushButton *reviewButton() const { return m_review; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *messageLabel() const { return m_message; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *makeButton(const QString &text, bool prominent);

    QLabel *m_heading;
    QLabel *m_message;
    QScrollArea *m_scroll;
    QPushButton *m_review;
    QPushButton *m_later;
    QPushButton *m_close;
};
