#pragma once

#include <QApplication>
#include <QTimer>

#include <memory>

class UrlRouter;

// The application object. Every single-argument open of an outside URL goes
// through openURL() (the router installed as the process's UrlOpening), and
// screens that animate turn user input off and on around their animations.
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

    // Calls nest: input comes back after as many ends as begins, or at the
    // latest kIgnoreDeadlineMs after the last begin, so that an end lost on
    // the way can never leave the window dead. An end without a begin does nothing.
    static constexpr int kIgnoreDeadlineMs = 5000;
    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return m_ignoreDepth > 0; }

private:
    class InputSwallower;
    void stopIgnoring();

    std::shared_ptr<UrlRouter> m_router;
    std::unique_ptr<InputSwallower> m_swallower;
    QTimer m_ignoreDeadline;
    int m_ignoreDepth = 0;
};
