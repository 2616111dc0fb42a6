#include "toolkit/navigation/subscreen.h"

#include "toolkit/navigation/navigationstack.h"

#include <QEvent>
#include <QWidget>

namespace {

// Keeps a screen laid over a window at the window's full size.
class FillParent final : public QObject
{
public:
    explicit FillParent(QWidget *screen) : QObject(screen), m_screen(screen)
    {
        screen->parentWidget()->installEventFilter(this);
        m_screen->setGeometry(screen->parentWidget()->rect());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_screen->parentWidget())
            m_screen->setGeometry(m_screen->parentWidget()->rect());
        return false;
    }

private:
    QWidget *m_screen;
};

} // namespace

NavigationStack *SubScreen::stackAround(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (NavigationStack *stack = NavigationStack::of(w))
            return stack;
    }
    return nullptr;
}

void SubScreen::present(QWidget *opener, QWidget *screen, bool animated, ScreenTransition *transition)
{
    if (NavigationStack *stack = stackAround(opener)) {
        stack->presentFullScreen(screen, animated, transition);
        return;
    }
    screen->setParent(opener->window());
    new FillParent(screen);
    screen->show();
    screen->raise();
}

void SubScreen::close(QWidget *screen, bool animated)
{
    NavigationStack *stack = NavigationStack::of(screen);
    if (stack && stack->close(screen, animated))
        return;
    screen->hide();
    screen->deleteLater();
}
