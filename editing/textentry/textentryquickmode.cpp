#include "editing/textentry/textentryquickmode.h"

#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "daylist/host/calendarpicker.h"
#include "editing/textentry/textentryoverlays.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/navigation/subscreen.h"
#include "toolkit/style/calendarcolor.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

void TextEntryQuickMode::captionGone()
{
    TextEntryOpener *opener = m_entry.opener();
    if (!opener || !opener->flgQuickMode())
        return;
    dispCalBtn();
    QPointer<TextViewInputViewController> entry(&m_entry);
    m_overlays.addToDetailButton(L(QStringLiteral("DETAILEDIT")), [entry] {
        if (entry)
            entry->tapOkToDetail();
    });
}

void TextEntryQuickMode::dispCalBtn()
{
    TextEntryOpener *opener = m_entry.opener();
    if (!opener) {
        m_overlays.removeCalendarButton();
        return;
    }
    const EventCalendar calendar = opener->entryCalendar();
    QPointer<TextViewInputViewController> entry(&m_entry);
    m_overlays.replaceCalendarButton(calendar.isNull() ? QStringLiteral("---") : calendar.title(),
                                     CalendarColor::displayColor(calendar), [entry] {
                                         if (entry)
                                             entry->choiceCal();
                                     });
}

void TextEntryQuickMode::tapOkToDetail()
{
    if (m_entry.hasAnswered() || m_toDetailPending)
        return;
    m_toDetailPending = true;
    if (QPushButton *button = m_overlays.toDetailButton())
        UtilAnime::animationFukuramu2Btn(button, QStringLiteral("key"));
    if (TextEntryOpener *opener = m_entry.opener())
        opener->setFlgQuickMode(false);
    TextViewInputViewController *entry = &m_entry;
    performBlock(entry, [entry] { entry->tapOk(); }, TextViewInputViewController::kToDetailDelaySeconds);
}

void TextEntryQuickMode::choiceCal()
{
    if (m_entry.hasAnswered())
        return;
    if (QPushButton *button = m_overlays.calendarButton())
        UtilAnime::animationFukuramu2Btn(button, QStringLiteral("key"));
    TextEntryOpener *opener = m_entry.opener();
    CalendarPicker *picker = opener ? opener->makeCalendarPicker() : nullptr;
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    picker->setSelectedCalId(opener->entryCalendar().calendarIdentifier());
    QPointer<TextViewInputViewController> entry(&m_entry);
    QPointer<QWidget> owner(m_entry.presentingViewController());
    QPointer<QWidget> view(picker->view());
    auto answered = std::make_shared<bool>(false);
    picker->setCompletionBlock([entry, owner, view, answered](const std::optional<QString> &calendarId) {
        if (std::exchange(*answered, true))
            return;
        if (auto *owning = dynamic_cast<TextEntryOpener *>(owner.data()); owning && calendarId)
            owning->chooseEntryCalendar(*calendarId);
        if (entry)
            entry->dispCalBtn();
        if (view)
            SubScreen::close(view);
    });
    m_entry.presentOver(picker->view());
}
