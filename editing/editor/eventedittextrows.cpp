#include "editing/editor/eventedittextrows.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/textentry/textviewinputviewcontroller.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace {

namespace Sections = EventEditSections;
using Slot = EventEditSubScreens::Slot;

// What a completion keeps between its first call and a second one.
struct EntryState
{
    bool answered = false;
    QStringList history;
};

} // namespace

const QString EventEditTextRows::kQuickCaption = QStringLiteral("【 Quick 】%1");

QUrl EventEditTextRows::urlFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

TextViewInputViewController *EventEditTextRows::makeEntry(const QString &caption)
{
    auto *entry = new TextViewInputViewController;
    entry->setStrStartupInfo(caption);
    entry->setPresentingViewController(&m_editor);
    return entry;
}

void EventEditTextRows::present(TextViewInputViewController *entry, bool animated, const QString &text)
{
    m_editor.presentSubScreen(entry, animated);
    entry->setText(text);
}

void EventEditTextRows::openInputTitleViewAnimated(bool animated)
{
    // Already on screen.
    if (QWidget *open = m_editor.heldSubScreen(Slot::TextView); open && open->isVisible())
        return;
    const QString title = L(QStringLiteral("Title"));
    TextViewInputViewController *entry = makeEntry(m_editor.flgQuickMode() ? kQuickCaption.arg(title) : title);
    entry->setSaveFaovKey(SettingsKeys::FAVKEY_EVENT_TITLE);
    entry->setFlgAddressBtnDisp(m_editor.targetEvent().title().isEmpty());
    entry->setArHistory(EventManager::sharedManager()->getHistoryTitle());

    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<TextViewInputViewController> guard(entry);
    auto state = std::make_shared<EntryState>();
    const auto completion = [owner, guard, state](const TextEntryResult &result) {
        if (guard)
            state->history = guard->arHistory();
        EventManager::sharedManager()->saveHistoryTitleFromArray(state->history);
        if (std::exchange(state->answered, true) || !owner)
            return;
        switch (result.kind) {
        case TextEntryResult::Kind::Text:
            owner->editedEvent().setTitle(result.text);
            owner->reloadTable();
            EventEditSubScreens::dismiss(guard, true, [owner] {
                if (owner && owner->flgQuickMode())
                    owner->saveInQuickMode();
            });
            break;
        case TextEntryResult::Kind::Contact:
            owner->editedEvent().setTitle(result.text);
            EventEditSubScreens::dismiss(guard, false);
            owner->tapAddress();
            break;
        case TextEntryResult::Kind::Cancelled:
            EventEditSubScreens::dismiss(guard, true, [owner] {
                if (owner && owner->flgQuickMode())
                    owner->tapClose();
            });
            break;
        }
    };
    entry->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::TextView, entry, [completion] { completion(TextEntryResult::cancelled()); });
    present(entry, animated, m_editor.targetEvent().title());
}

void EventEditTextRows::openLocation()
{
    TextViewInputViewController *entry = makeEntry(L(QStringLiteral("Location")));
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<TextViewInputViewController> guard(entry);
    auto answered = std::make_shared<bool>(false);
    const auto completion = [owner, guard, answered](const TextEntryResult &result) {
        if (std::exchange(*answered, true) || !owner)
            return;
        const bool changed = result.kind == TextEntryResult::Kind::Text;
        if (changed)
            owner->editedEvent().setLocation(result.text);
        owner->finishRow(Sections::TitleLocation, 1, changed, guard);
    };
    entry->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::TextView, entry, [completion] { completion(TextEntryResult::cancelled()); });
    present(entry, true, m_editor.targetEvent().location());
}

void EventEditTextRows::openUrl()
{
    // Not held: the editor's cancel has nothing to tell it.
    TextViewInputViewController *entry = makeEntry(QStringLiteral("URL"));
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<TextViewInputViewController> guard(entry);
    auto answered = std::make_shared<bool>(false);
    entry->setCompletionBlock([owner, guard, answered](const TextEntryResult &result) {
        if (std::exchange(*answered, true) || !owner)
            return;
        const bool changed = result.kind == TextEntryResult::Kind::Text;
        if (changed)
            owner->editedEvent().setUrl(urlFromText(result.text));
        owner->finishRow(Sections::Url, 0, changed, guard);
    });
    const QUrl url = m_editor.targetEvent().url();
    present(entry, true, url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded));
}

void EventEditTextRows::openNotes()
{
    TextViewInputViewController *entry = makeEntry(QStringLiteral("NOTES"));
    entry->setArHistory(EventManager::sharedManager()->getHistoryNotes());
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<TextViewInputViewController> guard(entry);
    auto state = std::make_shared<EntryState>();
    const auto completion = [owner, guard, state](const TextEntryResult &result) {
        if (guard)
            state->history = guard->arHistory();
        EventManager::sharedManager()->saveHistoryNotesFromArray(state->history);
        if (std::exchange(state->answered, true) || !owner)
            return;
        const bool changed = result.kind == TextEntryResult::Kind::Text;
        if (changed)
            owner->editedEvent().setNotes(result.text);
        owner->finishRow(Sections::Notes, 0, changed, guard);
    };
    entry->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::TextView, entry, [completion] { completion(TextEntryResult::cancelled()); });
    present(entry, true, m_editor.targetEvent().notes());
}
