#pragma once

#include <QApplication>

#include <memory>

class UrlRouter;

// The application object. Every single-argument open of an outside URL goes
// through openURL() (the router installed as the process's UrlOpening), and
// screens that animate turn user input off and on around their animations
// (the widget layer's input block, which also ends by its deadline).
class MyUIApplication : public QApplication
{
    Q_OBJECT

public:
    MyUIApplication(int &argc, char **argv);
    ~MyUIApplication() override;

    // The running application object; nullptr when there is none of this class.
    static MyUIApplication *sharedApplication();

    // Installs router as the one route for outside URLs.
    void setUrlRouter(std::shared_ptr<UrlRouter> router);
    UrlRouter *urlRouter() const { return m_router.get(); }
    bool openURL(const QUrl &url);

    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const;

private:
    std::shared_ptr<UrlRouter> m_router;
};
