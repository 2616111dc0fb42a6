#include "shell/app/myuiapplication.h"

#include "core/interfaces/urlopening.h"
#include "shell/app/urlrouter.h"
#include "toolkit/gestures/inputblocker.h"

MyUIApplication::MyUIApplication(int &argc, char **argv) : QApplication(argc, argv) {}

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
    InputBlocker::instance().begin();
}

void MyUIApplication::endIgnoringInteractionEvents()
{
    InputBlocker::instance().end();
}

bool MyUIApplication::isIgnoringInteractionEvents() const
{
    return InputBlocker::instance().isBlocking();
}
