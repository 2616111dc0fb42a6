#pragma once

// An alert presenter for screen tests: it records every request instead of
// showing it, and a test chooses a button by its title.

#include "toolkit/sheets/alertpresenter.h"

#include <QStringList>

#include <memory>

class RecordingAlertPresenter : public AlertPresenter
{
public:
    struct Shown
    {
        QPointer<QWidget> host;
        AlertRequest request;
    };

    void present(QWidget *host, const AlertRequest &request) override { shown.append({host, request}); }
    // A request not yet answered stays up.
    bool isPresenting(const QWidget *) const override { return !shown.isEmpty(); }

    int count() const { return static_cast<int>(shown.size()); }
    const AlertRequest &last() const { return shown.last().request; }

    // Button titles of the last request, in order.
    QStringList titles() const
    {
        QStringList list;
        if (!shown.isEmpty())
            for (const AlertAction &action : last().actions)
                list << action.title;
        return list;
    }

    // Chooses the button with this title on the last request and runs its
    // handler; false when there is no such button. Each request can be
    // answered once.
    bool choose(const QString &title)
    {
        if (shown.isEmpty())
            return false;
        const Shown answered = shown.takeLast();
        for (const AlertAction &action : answered.request.actions) {
            if (action.title == title) {
                if (action.handler)
                    action.handler();
                return true;
            }
        }
        shown.append(answered);
        return false;
    }

    QList<Shown> shown;
};

