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

TextViewInputViewController::CompletionBlock EventEditTextRows::answerOnce(TextViewInputViewController *entry,
                                                                         HistoryStore storeHistory,
                                                                         EntryResult onResult)
{
    QPointer<EventEditViewController> owner(&m_editor);
    QPointer<TextViewInputViewController> guard(entry);
    auto state = std::make_shared<EntryState>();
    return [owner, guard, state, storeHistory, onResult](const TextEntryResult &result) {
        // Every call, also the editor's cancel after a result: the history as the entry left it.
        if (storeHistory) {
            if (guard)
                state->history = guard->arHistory();
            storeHistory(state->history);
        }
        if (std::exchange(state->answered, true) || !owner)
            return;
        onResult(*owner, result, guard);
    };
}

void EventEditTextRows::hold(TextViewInputViewController *entry, TextViewInputViewController::CompletionBlock completion)
{
    entry->setCompletionBlock(completion);
    m_editor.holdSubScreen(Slot::TextView, entry, [completion] { completion(TextEntryResult::cancelled()); });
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
    const auto store = [](const QStringList &history) {
        EventManager::sharedManager()->saveHistoryTitleFromArray(history);
    };
    hold(entry, answerOnce(entry, store, [](EventEditViewController &editor, const TextEntryResult &result, QWidget *shown) {
             QPointer<EventEditViewController> owner(&editor);
             switch (result.kind) {
             case TextEntryResult::Kind::Text:
                 editor.editedEvent().setTitle(result.text);
                 editor.reloadTable();
                 EventEditSubScreens::dismiss(shown, true, [owner] {
                     if (owner && owner->flgQuickMode())
                         owner->saveInQuickMode();
                 });
                 break;
             case TextEntryResult::Kind::Contact:
                 editor.editedEvent().setTitle(result.text);
                 EventEditSubScreens::dismiss(shown, false);
                 editor.tapAddress();
                 break;
             case TextEntryResult::Kind::Cancelled:
                 EventEditSubScreens::dismiss(shown, true, [owner] {
                     if (owner && owner->flgQuickMode())
                         owner->tapClose();
                 });
                 break;
             }
         }));
    present(entry, animated, m_editor.targetEvent().title());
}

void EventEditTextRows::openLocation()
{
    TextViewInputViewController *entry = makeEntry(L(QStringLiteral("Location")));
    hold(entry, answerOnce(entry, {}, [](EventEditViewController &editor, const TextEntryResult &result, QWidget *shown) {
             const bool changed = result.kind == TextEntryResult::Kind::Text;
             if (changed)
                 editor.editedEvent().setLocation(result.text);
             editor.finishRow(Sections::TitleLocation, 1, changed, shown);
         }));
    present(entry, true, m_editor.targetEvent().location());
}

void EventEditTextRows::openUrl()
{
    // Not held: the editor's cancel has nothing to tell it.
    TextViewInputViewController *entry = makeEntry(QStringLiteral("URL"));
    entry->setCompletionBlock(
        answerOnce(entry, {}, [](EventEditViewController &editor, const TextEntryResult &result, QWidget *shown) {
            const bool changed = result.kind == TextEntryResult::Kind::Text;
            if (changed)
                editor.editedEvent().setUrl(urlFromText(result.text));
            editor.finishRow(Sections::Url, 0, changed, shown);
        }));
    const QUrl url = m_editor.targetEvent().url();
    present(entry, true, url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded));
}

void EventEditTextRows::openNotes()
{
    TextViewInputViewController *entry = makeEntry(QStringLiteral("NOTES"));
    entry->setArHistory(EventManager::sharedManager()->getHistoryNotes());
    const auto store = [](const QStringList &history) {
        EventManager::sharedManager()->saveHistoryNotesFromArray(history);
    };
    hold(entry, answerOnce(entry, store, [](EventEditViewController &editor, const TextEntryResult &result, QWidget *shown) {
             const bool changed = result.kind == TextEntryResult::Kind::Text;
             if (changed)
                 editor.editedEvent().setNotes(result.text);
             editor.finishRow(Sections::Notes, 0, changed, shown);
         }));
    present(entry, true, m_editor.targetEvent().notes());
}
