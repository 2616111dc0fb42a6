#pragma once

#include <QWidget>

class SectionedList;
class SubScreenToolbar;
class ToolbarItem;

// The frame of a picker sub-screen: a list with the sub-screen toolbar above
// or below it (as the setting places it), on the plain screens' background,
// taking the keyboard's focus. Main thread only.
class PickerScreen : public QWidget
{
public:
    explicit PickerScreen(QWidget *parent = nullptr);

    SubScreenToolbar *toolbar() const { return m_toolbar; }
    SectionedList *list() const { return m_list; }

protected:
    // A bold title in the toolbar that clicks pass through.
    ToolbarItem *addTitle(const QString &text);

private:
    SubScreenToolbar *m_toolbar;
    SectionedList *m_list;
};
