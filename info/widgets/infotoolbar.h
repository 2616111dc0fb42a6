#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// A 44-point bar of text buttons, in the bar colours of the current look:
// items added to the left or the right, an optional title in the middle.
class InfoToolbar : public QWidget
{
public:
    static constexpr int kHeight = 44;

    explicit InfoToolbar(QWidget *parent = nullptr);

    QPushButton *addLeft(const QString &text, std::function<void()> action);
    QPushButton *addRight(const QString &text, std::function<void()> action);
    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_title; }
    // Takes a widget of its own (a spinner) into the middle, beside the title.
    void setCentreWidget(QWidget *widget);

    QSize sizeHint() const override { return {320, kHeight}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *makeButton(const QString &text, std::function<void()> action);
    void layoutItems();

    QList<QPushButton *> m_left;
    QList<QPushButton *> m_right;
    QLabel *m_title;
    QWidget *m_centre = nullptr;
};
