#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The bar at the top of a navigation stack: the top screen's title and,
// below the root, a back button.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    // The title's font size, and the smallest it is set at before it is cut.
    static constexpr int kTitlePixelSize = 17;
    static constexpr int kTitleMinimumPixelSize = 13;

    explicit NavigationBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // Empty: no back button.
    void setBackTitle(const QString &title);
    QPushButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }

    QSize sizeHint() const override { return {320, kHeight}; }

signals:
    void backRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QString m_fullTitle;
    QString m_backTitle;
    QPushButton *m_back;
};
