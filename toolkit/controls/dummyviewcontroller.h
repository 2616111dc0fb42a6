#pragma once

#include <QWidget>

#include <functional>

// A placeholder screen: empty, in the view background of the current look,
// with the status-bar style the application answers at the moment it is asked.
class DummyViewController : public QWidget
{
public:
    explicit DummyViewController(QWidget *parent = nullptr);

    // Read anew on every call.
    int preferredStatusBarStyle() const;

    // Where the style comes from (the application's preferred style); without
    // a source, the current skin's.
    static void setStatusBarStyleSource(std::function<int()> source);

protected:
    void paintEvent(QPaintEvent *event) override;
};
