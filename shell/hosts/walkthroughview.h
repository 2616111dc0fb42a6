#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The first-run walkthrough: six panels of a title, a text and a picture
// over the walkthrough ground, one at a time. A tap anywhere or the next
// button pages on; after the last panel, or with the close button, the view
// closes and deletes itself. It covers its parent.
class WalkthroughView : public QWidget
{
    Q_OBJECT
public:
    struct Panel
    {
        QString title;
        QString description;
        QString image;
    };
    static QList<Panel> panels();

    explicit WalkthroughView(QWidget *parent);

    int currentPanel() const { return m_current; }
    void next();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPanel(int index);
    void layOut();
    void closeView();

    QList<Panel> m_panels;
    int m_current = 0;
    QLabel *m_title;
    QLabel *m_image;
    QLabel *m_description;
    QLabel *m_page;
    QPushButton *m_next;
    QPushButton *m_close;
};
