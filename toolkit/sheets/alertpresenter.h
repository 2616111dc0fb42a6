#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// One button of an alert or action sheet.
struct AlertAction
{
    enum class Style { Default, Cancel, Destructive };

    QString title;
    Style style = Style::Default;
    // Runs on the main thread after the user chose the button; may be empty.
    std::function<void()> handler;
};

// A question for the user: an action sheet (a list of choices from the
// bottom) or an alert (a box in the middle). On a tablet an action sheet with
// a source view hangs from sourceRect of that view, its arrow pointing down,
// and has no cancel button: a tap beside it cancels.
struct AlertRequest
{
    enum class Kind { ActionSheet, Alert };

    Kind kind = Kind::ActionSheet;
    QString title;   // plain text
    QString message; // plain text
    QList<AlertAction> actions;
    QPointer<QWidget> sourceView;
    QRect sourceRect;

    // The cancel action, or nullptr.
    const AlertAction *cancelAction() const;
};

// Shows alerts and action sheets without waiting: present() returns at once
// and the chosen action's handler runs later. Screens reach the presenter
// through current(); tests install a recording one. Main thread only.
class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;

    virtual void present(QWidget *host, const AlertRequest &request) = 0;
    // Whether an alert or sheet is up over host's window, not yet answered;
    // a presenter that cannot tell answers no.
    virtual bool isPresenting(const QWidget * /*host*/) const { return false; }

    // The installed presenter; the widget presenter unless a test installed another.
    static AlertPresenter &current();
    // nullptr restores the widget presenter.
    static void install(std::shared_ptr<AlertPresenter> presenter);
};
