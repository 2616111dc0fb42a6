#pragma once

#include <QWidget>

class QLabel;

// Stands in for a web screen where the web engine cannot run
// (WebEngineAvailability): says that web pages cannot be shown here and how
// to allow them. Pushed as the web screen would be, under its title.
class WebUnavailableView : public QWidget
{
public:
    explicit WebUnavailableView(const QString &title, QWidget *parent = nullptr);

    QLabel *message() const { return m_message; }

private:
    QLabel *m_message;
};
