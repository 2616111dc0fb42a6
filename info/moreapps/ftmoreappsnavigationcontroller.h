#pragma once

#include "toolkit/navigation/navigationstack.h"

#include <functional>

class QPushButton;

// The more-apps list's own navigation stack, shown as a sheet: a window of
// its own over the presenting screen's window (as large as that window on a
// phone, a centred form on a tablet), modal to it, with the plain bar of
// the stack whatever look the application gives its bars. Esc and the
// window's close button ask the close handler instead of closing at once.
class FTMoreAppsNavigationController : public NavigationStack
{
public:
    static constexpr QSize kFormSize{540, 620};

    explicit FTMoreAppsNavigationController(QWidget *parent = nullptr);

    // A Done button at the right end of the bar.
    QPushButton *setDoneButton(std::function<void()> pressed);
    QPushButton *doneButton() const { return m_done; }
    // What Esc and the window's close button do.
    void setCloseRequestHandler(std::function<void()> handler) { m_closeRequested = std::move(handler); }

    void presentOver(QWidget *presenting);
    // Hides the sheet; done runs once it is gone, then the sheet is deleted.
    void dismissSheet(std::function<void()> done);
    bool isDismissing() const { return m_dismissing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeDoneButton();

    QPushButton *m_done = nullptr;
    std::function<void()> m_closeRequested;
    bool m_dismissing = false;
};
