#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A search field with a cancel button, on the skin's top-bar colours. The
// field takes plain text; Return is the search key.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString text() const;
    void setPlaceholder(const QString &text);
    void resetStyle();

signals:
    void searchButtonClicked();
    void cancelButtonClicked();
    // The field took or lost the keyboard.
    void keyboardShown();
    void keyboardHidden();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QPushButton *m_cancel;
};
