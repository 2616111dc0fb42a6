#pragma once

#include "settings/calendars/singlecalendarlist.h"

#include "daylist/host/calendarpicker.h"

#include <functional>
#include <optional>

class ToolbarItem;

// The single-calendar picker that answers its opener through a completion:
// every calendar of the store, sources in descending and titles in
// ascending order, the chosen one checked. A tap on a calendar reports its
// identifier and leaves the picker as it is; cancel and Done report none.
// While a completion is set the opener closes the picker; without one,
// cancel and Done show the restart notice and close it. Calendars that take
// no events are dimmed and deaf unless every calendar may be chosen.
// Main thread only.
class ChoiceCalendarView3 : public SingleCalendarList, public CalendarPicker
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const std::optional<QString> &calendarIdentifier)>;

    explicit ChoiceCalendarView3(QWidget *parent = nullptr);

    // CalendarPicker; the setters count when made before the picker is shown.
    QWidget *view() override { return this; }
    void setUseNoAvailableCalendar(bool useAll) override { m_useNoAvailableCalendar = useAll; }
    void setSelectedCalId(const QString &calendarIdentifier) override
    {
        SingleCalendarList::setSelectedCalId(calendarIdentifier);
    }
    void setCancelBtnText(const QString &text) override { m_cancelBtnText = text; }
    void setCompletionBlock(CompletionBlock completion) override { m_completionBlock = std::move(completion); }

    bool useNoAvailableCalendar() const { return m_useNoAvailableCalendar; }
    QString cancelBtnText() const { return m_cancelBtnText; }
    const CompletionBlock &completionBlock() const { return m_completionBlock; }
    // The cancel button; nullptr until the picker has loaded.
    ToolbarItem *cancelButton() const { return m_cancelButton; }

    void tapCancel();
    void doCompleteBtn() override;

protected:
    void addLeadingItems(SubScreenToolbar &toolbar) override;
    void viewWillAppear() override;
    bool refuses(const EventCalendar &calendar) const override;
    void rowChosen(const EventCalendar &calendar) override;

private:
    bool m_useNoAvailableCalendar = false;
    QString m_cancelBtnText;
    CompletionBlock m_completionBlock;
    ToolbarItem *m_cancelButton = nullptr;
};
