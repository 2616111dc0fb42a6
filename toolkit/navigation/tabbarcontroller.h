#pragma once

#include "toolkit/navigation/tabbar.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

// Pages over a tab bar. Page tabs show their page when tapped; button tabs
// act instead of being selected: a tap that the guard refuses on a button
// tab is reported as buttonActivated() and the selection stays. Every tap
// first asks the guard (by default: pages yes, buttons no), so a screen can
// refuse a page or, in its own state, let a button tab be selected. A
// selection made in code asks nothing and reports nothing. Index -1 selects
// no tab: nothing is highlighted and the last page stays where it is, under
// whatever the caller lays over it. The controller owns its pages.
class TabBarController : public QWidget
{
    Q_OBJECT
public:
    enum class TabKind { Page, Button };

    explicit TabBarController(QWidget *parent = nullptr);

    int addPage(QWidget *page, const QString &title, const QImage &image);
    // A button tab; its page, shown only if a guard lets it be selected, is
    // a plain widget of the given colour.
    int addButton(const QString &title, const QImage &image, const QColor &background = Qt::black);
    // Removes every tab and deletes the pages.
    void clear();

    int count() const { return static_cast<int>(m_tabs.size()); }
    TabKind kind(int index) const { return m_tabs.value(index).kind; }
    QWidget *page(int index) const { return index >= 0 && index < count() ? m_tabs[index].page.data() : nullptr; }
    int indexOf(const QWidget *page) const;

    int currentIndex() const { return m_tabBar->currentIndex(); }
    QWidget *currentPage() const { return page(currentIndex()); }
    void setCurrentIndex(int index);

    void setBadge(int index, const QString &badge) { m_tabBar->setBadge(index, badge); }
    QString badge(int index) const { return m_tabBar->badge(index); }

    // Asked for every tapped tab; true lets it be selected.
    void setSelectionGuard(std::function<bool(int index)> guard) { m_guard = std::move(guard); }

    TabBar *tabBar() const { return m_tabBar; }
    QRect pageRect() const;

signals:
    // Every tap on a tab, before anything else happens.
    void tabTapped(int index);
    void buttonActivated(int index);
    // The user selected a tab (also the one already selected).
    void selected(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Tab
    {
        TabKind kind = TabKind::Page;
        QPointer<QWidget> page;
        TabItem item;
    };

    int addTab(TabKind kind, QWidget *page, const QString &title, const QImage &image);
    void tapped(int index);
    void showPage(int index);

    TabBar *m_tabBar;
    QVector<Tab> m_tabs;
    std::function<bool(int)> m_guard;
};
