#pragma once

#include <QWidget>

class QPlainTextEdit;

// The acknowledgements: the components this build ships with the names of
// their licences, and where the art and sounds come from, as plain read-only
// text. Pushed on the settings' navigation stack.
class LicenceViewController : public QWidget
{
public:
    explicit LicenceViewController(QWidget *parent = nullptr);

    QPlainTextEdit *textview() const { return m_textview; }

    // The built-in text (the running Qt's version in it).
    static QString acknowledgements();

    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1; }

private:
    QPlainTextEdit *m_textview;
};
