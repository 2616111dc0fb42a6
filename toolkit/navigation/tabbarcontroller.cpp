#include "toolkit/navigation/tabbarcontroller.h"

#include <QPalette>

TabBarController::TabBarController(QWidget *parent) : QWidget(parent), m_tabBar(new TabBar(this))
{
    connect(m_tabBar, &TabBar::tapped, this, &TabBarController::tapped);
}

int TabBarController::addTab(TabKind kind, QWidget *page, const QString &title, const QImage &image)
{
    page->setParent(this);
    page->setGeometry(pageRect());
    page->hide();
    m_tabs.append({kind, page, {title, image, {}}});
    QVector<TabItem> items;
    for (const Tab &tab : std::as_const(m_tabs))
        items.append(tab.item);
    // Badges already set stay.
    for (int i = 0; i < items.size() - 1; ++i)
        items[i].badge = m_tabBar->badge(i);
    const int current = m_tabBar->currentIndex();
    m_tabBar->setItems(items);
    m_tabBar->setCurrentIndex(current);
    return count() - 1;
}

int TabBarController::addPage(QWidget *page, const QString &title, const QImage &image)
{
    return addTab(TabKind::Page, page, title, image);
}

int TabBarController::addButton(const QString &title, const QImage &image, const QColor &background)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, background);
    page->setPalette(palette);
    return addTab(TabKind::Button, page, title, image);
}

void TabBarController::clear()
{
    for (const Tab &tab : std::as_const(m_tabs))
        delete tab.page.data();
    m_tabs.clear();
    m_tabBar->setItems({});
    m_tabBar->setCurrentIndex(-1);
}

int TabBarController::indexOf(const QWidget *page) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_tabs[i].page == page)
            return i;
    }
    return -1;
}

QRect TabBarController::pageRect() const
{
    return QRect(0, 0, width(), std::max(0, height() - TabBar::kHeight));
}

void TabBarController::setCurrentIndex(int index)
{
    m_tabBar->setCurrentIndex(index);
    if (m_tabBar->currentIndex() >= 0)
        showPage(m_tabBar->currentIndex());
}

void TabBarController::showPage(int index)
{
    for (int i = 0; i < count(); ++i) {
        if (QWidget *p = m_tabs[i].page) {
            p->setGeometry(pageRect());
            p->setVisible(i == index);
        }
    }
}

void TabBarController::tapped(int index)
{
    emit tabTapped(index);
    if (index < 0 || index >= count())
        return;
    const bool allowed = m_guard ? m_guard(index) : kind(index) == TabKind::Page;
    if (!allowed) {
        if (kind(index) == TabKind::Button)
            emit buttonActivated(index);
        return;
    }
    setCurrentIndex(index);
    emit selected(index);
}

void TabBarController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tabBar->setGeometry(0, height() - TabBar::kHeight, width(), TabBar::kHeight);
    for (const Tab &tab : std::as_const(m_tabs)) {
        if (tab.page)
            tab.page->setGeometry(pageRect());
    }
}
