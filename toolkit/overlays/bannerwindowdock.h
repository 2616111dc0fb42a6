#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Where the in-app banner sits: on top of the application's window while
// shown, above every sibling even as new ones come, laid out anew when the
// window changes size; nowhere once taken off.
class BannerWindowDock : public QObject
{
public:
    BannerWindowDock(QWidget &banner, std::function<void()> relayout);

    // Puts the banner on the window, above its siblings, and shows it.
    void attachTo(QWidget *window);
    // Hides the banner and takes it off its window.
    void detach();
    QWidget *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_banner;
    std::function<void()> m_relayout;
    QPointer<QWidget> m_window;
};
