#pragma once

#include "daylist/host/eventeditor.h"
#include "daylist/host/eventmovemenu.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationStack;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Plain screens that stand in for the postpone menu and the event editor
// until the editing screens exist. They do what the day lists rely on and no
// more: the menu shows its event and closes, the editor saves title and
// times through the wrapper. Main thread only.

// The postpone menu: the event's title and a button that closes it. It moves
// nothing and hands nothing to a linked application.
class EventMoveMenuStandIn final : public EventMoveMenu
{
public:
    struct Host
    {
        std::function<void(bool shown)> setShown;
        std::function<void()> autoWaitView;
    };
    explicit EventMoveMenuStandIn(Host host);
    ~EventMoveMenuStandIn() override;

    QWidget *view() override;
    QWidget *btnBack() override;
    void setTargetEvent(const CalendarEvent &event) override { m_event = event; }
    void setFlgCopyCheck(bool copy) override { m_copy = copy; }
    void refreshDisplay() override;
    void refleshCopyCheck() override;
    void tapCancel() override;
    void tapVintrel() override {}

    QPushButton *closeButton() const { return m_close; }
    QLabel *titleLabel() const { return m_title; }

private:
    void build();

    Host m_host;
    CalendarEvent m_event;
    bool m_copy = false;
    QPointer<QWidget> m_view;
    QPointer<QPushButton> m_back;
    QLabel *m_title = nullptr;
    QLabel *m_copyLabel = nullptr;
    QPushButton *m_close = nullptr;
};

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
