#include "shell/app/myuiapplication.h"

#include "core/interfaces/urlopening.h"
#include "shell/app/urlrouter.h"

#include <QEvent>

// Drops user input for every object while installed.
class MyUIApplication::InputSwallower : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

MyUIApplication::MyUIApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_swallower(std::make_unique<InputSwallower>())
{
    m_ignoreDeadline.setSingleShot(true);
    m_ignoreDeadline.setInterval(kIgnoreDeadlineMs);
    connect(&m_ignoreDeadline, &QTimer::timeout, this, &MyUIApplication::stopIgnoring);
}

MyUIApplication::~MyUIApplication()
{
    if (m_router && UrlOpening::current() == m_router)
        UrlOpening::install(nullptr);
}

MyUIApplication *MyUIApplication::sharedApplication()
{
    return qobject_cast<MyUIApplication *>(QCoreApplication::instance());
}

void MyUIApplication::setUrlRouter(std::shared_ptr<UrlRouter> router)
{
    m_router = std::move(router);
    UrlOpening::install(m_router);
}

bool MyUIApplication::openURL(const QUrl &url)
{
    return UrlOpening::open(url);
}

void MyUIApplication::beginIgnoringInteractionEvents()
{
    if (m_ignoreDepth++ == 0)
        installEventFilter(m_swallower.get());
    m_ignoreDeadline.start();
}

void MyUIApplication::endIgnoringInteractionEvents()
{
    if (m_ignoreDepth == 0)
        return;
    if (--m_ignoreDepth == 0)
        stopIgnoring();
}

void MyUIApplication::stopIgnoring()
{
    m_ignoreDepth = 0;
    m_ignoreDeadline.stop();
    removeEventFilter(m_swallower.get());
}
