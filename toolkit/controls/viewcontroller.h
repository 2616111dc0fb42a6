#pragma once

#include <QWidget>

// A screen with the life of the phone's screens: it loads at its first
// showing, appears at each showing, has appeared once it stands where it
// stays (the transition of the navigation stack it lies in has ended, or the
// event loop has come round when none runs), and disappears when it is
// hidden (covered by a pushed or presented screen) or, on a navigation
// stack, as soon as a pop or dismiss takes it away, before the screen below
// appears. The window being minimised or restored is none of these. Main
// thread only.
class ViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ViewController(QWidget *parent = nullptr);

    bool isViewLoaded() const { return m_loaded; }

    // Closes the screen the way it came: popped when pushed on a navigation
    // stack, dismissed when presented there, else closed as a window.
    void closeScreen(bool animated = true);

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void stackWillRemove(QWidget *screen);
    void disappear();
    // viewDidAppear, once no transition moves the screen any more.
    void appearWhenSettled();

    bool m_loaded = false;
    bool m_appeared = false;
    bool m_disappeared = false;
    bool m_waitingForTransition = false;
};
