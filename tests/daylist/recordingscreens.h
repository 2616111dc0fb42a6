#pragma once

// Stand-ins for the screens of other parts that a day list opens: the
// postpone menu, the editor and the calendar picker. Each records what the
// list hands it; the menu closes as the real one does, without its slide.

#include "core/calendar/eventmanager.h"
#include "daylist/host/calendarpicker.h"
#include "daylist/host/eventeditor.h"
#include "daylist/host/eventmovemenu.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class RecordingEventMoveMenu : public QWidget, public EventMoveMenu
{
public:
    // closed: what the menu tells the application delegate when it closes.
    explicit RecordingEventMoveMenu(std::function<void()> closed = {}) : m_closed(std::move(closed))
    {
        // Sized like the host's 375 by 667 screen. The back widget covers everything and follows
        // resizes through resizeEvent, while the filled panel sits inset.
        resize(375, 667);
        m_back = new QWidget(this);
        m_back->setGeometry(rect());
        m_panel = new QWidget(this);
        m_panel->setAutoFillBackground(true);
        m_panel->setGeometry(20, 160, 335, 340);
    }

    QWidget *view() override { return this; }
    QWidget *btnBack() override { return m_back; }
    void setTargetEvent(const CalendarEvent &event) override
    {
        calls << QStringLiteral("setTargetEvent");
        target = event;
    }
    void setFlgCopyCheck(bool copy) override
    {
        calls << QStringLiteral("setFlgCopyCheck:%1").arg(copy);
        copyMode = copy;
    }
    void refreshDisplay() override { calls << QStringLiteral("refreshDisplay"); }
    void refleshCopyCheck() override { calls << QStringLiteral("refleshCopyCheck"); }
    void tapCancel() override
    {
        calls << QStringLiteral("tapCancel");
        // The menu unparents before the callback runs, so isShown() is already false when the host
        // reacts.
        setParent(nullptr);
        if (m_closed)
            m_closed();
    }
    void tapVintrel() override
    {
        calls << QStringLiteral("tapVintrel");
        // Records the title of the manager's selected event at the moment of the tap, not target.
        handedOver << EventManager::sharedManager()->selectedEvent().title();
    }

    bool isShown() const override { return parentWidget() != nullptr; }

    QStringList calls;
    CalendarEvent target;
    // Stays true until setFlgCopyCheck is called.
    bool copyMode = true;
    QStringList handedOver;

protected:
    void resizeEvent(QResizeEvent *) override { m_back->setGeometry(rect()); }

private:
    std::function<void()> m_closed;
    QWidget *m_back;
    QWidget *m_panel;
};

class RecordingEventEditor : public QWidget, public EventEditor
{
public:
    QWidget *view() override { return this; }
    void setTargetEvent(const CalendarEvent &event) override { target = event; }
    void setStar(bool on) override { star = on; }
    void setFlgQuickMode(bool quick) override { quickMode = quick; }
    void saveSpan(EventSpan span) override { saved = span; }
    void closeView() override { closed = true; }

    CalendarEvent target;
    // nullopt means the list never called the matching setter.
    std::optional<bool> star;
    std::optional<bool> quickMode;
    std::optional<EventSpan> saved;
    bool closed = false;
};

class RecordingCalendarPicker : public QWidget, public CalendarPicker
{
public:
    QWidget *view() override { return this; }
    void setUseNoAvailableCalendar(bool all) override { useAll = all; }
    void setSelectedCalId(const QString &calendarIdentifier) override { selected = calendarIdentifier; }
    void setCancelBtnText(const QString &text) override { cancelText = text; }
    void setCompletionBlock(std::function<void(const std::optional<QString> &)> completion) override
    {
        m_completion = std::move(completion);
    }

    // A row tap (an identifier) or the cancel button (nullopt).
    void choose(const std::optional<QString> &calendarIdentifier)
    {
        // Does nothing before a completion block has been set.
        if (m_completion)
            m_completion(calendarIdentifier);
    }

    std::optional<bool> useAll;
    QString selected;
    QString cancelText;

private:
    std::function<void(const std::optional<QString> &)> m_completion;
};
