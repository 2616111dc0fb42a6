#pragma once

#include "daylist/host/eventeditor.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationStack;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Plain screens that stand in for the event editor until the editing
// screens exist. They do what the day lists rely on and no more: the editor
// saves title and times through the wrapper. Main thread only.

// The editor: title, start and end, the star switch, Save and Cancel. A save
// goes through the wrapper (span as given), stars by the switch, asks for the
// lists' reload 0.1 s later and closes.
class EventEditorStandIn final : public QWidget, public EventEditor
{
    Q_OBJECT
public:
    EventEditorStandIn(NavigationStack &navigation, std::function<void()> reloadLists, QWidget *parent = nullptr);

    QWidget *view() override { return this; }
    void setTargetEvent(const CalendarEvent &event) override;
    void setStar(bool star) override;
    void setFlgQuickMode(bool quick) override { m_quick = quick; }
    void saveSpan(EventSpan span) override;
    void closeView() override;

    // The return trip of an add by URL: saved after a save that the store
    // took, closed whenever the editor closes.
    struct ReturnTrip
    {
        std::function<void()> saved;
        std::function<void()> closed;
    };
    void setReturnTrip(ReturnTrip trip) { m_returnTrip = std::move(trip); }
    const CalendarEvent &targetEvent() const { return m_event; }

    QLineEdit *titleField() const { return m_titleField; }
    QDateTimeEdit *startField() const { return m_start; }
    QDateTimeEdit *endField() const { return m_end; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void reloadLater();

    QPointer<NavigationStack> m_navigation;
    std::function<void()> m_reloadLists;
    ReturnTrip m_returnTrip;
    CalendarEvent m_event;
    bool m_quick = false;
    QLineEdit *m_titleField;
    QDateTimeEdit *m_start;
    QDateTimeEdit *m_end;
    QCheckBox *m_star;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
