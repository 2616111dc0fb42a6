#pragma once

#include <QString>

class QWidget;

// The overlays a day list and the postpone menu show: the wait view and
// toasts. The application's overlays answer it. Main thread only, except
// toastFrom2ndThreadMsg().
class ListOverlays
{
public:
    virtual ~ListOverlays() = default;

    // The wait view over a view, or over the tabs for nullptr; the
    // supervision (WaitViewSupervision) takes it down.
    virtual void showWaitView(QWidget *over) = 0;
    // A toast; callable from any thread.
    virtual void toastFrom2ndThreadMsg(const QString &message) = 0;
};

// The supervision that takes the wait view down once no load or reload is
// under way. The change handling answers it. Main thread only.
class WaitViewSupervision
{
public:
    virtual ~WaitViewSupervision() = default;

    virtual void autoWaitView() = 0;
};
