#include "editing/editor/eventedittextrows.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditsubscreens.h"
#include "editing/editor/eventeditcontactpath.h"
#include "editing/editor/eventeditdraft.h"
#include "editing/editor/eventeditexits.h"
#include "editing/editor/eventedittable.h"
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

EventEditTextRows::EventEditTextRows(QWidget &screen, EventEditDraft &draft, EventEditTable &table,
                                     EventEditSubScreens &subScreens, EventEditContactPath &contacts,
                                     EventEditExits &exits)
    : m_screen(screen), m_draft(draft), m_table(table), m_subScreens(subScreens), m_contacts(contacts), m_exits(exits)
{
}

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
    entry->setPresentingViewController(&m_screen);
    return entry;
}

void EventEditTextRows::present(TextViewInputViewController *entry, bool animated, const QString &text)
{
    m_subScreens.present(&m_screen, entry, animated);
    entry->setText(text);
}

TextViewInputViewController::CompletionBlock EventEditTextRows::answerOnce(TextViewInputViewController *entry,
                                                                         HistoryStore storeHistory,
                                                                         EntryResult onResult)
{
    // The rows live as long as the editor's screen.
    QPointer<QWidget> owner(&m_screen);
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
        onResult(result, guard);
    };
}

std::function<void()> EventEditTextRows::whenQuick(void (EventEditExits::*exit)())
{
    QPointer<QWidget> owner(&m_screen);
    EventEditExits *exits = &m_exits;
    return [owner, exits, exit] {
        if (owner && exits->flgQuickMode())
            (exits->*exit)();
    };
}

void EventEditTextRows::hold(TextViewInputViewController *entry, TextViewInputViewController::CompletionBlock completion)
{
    entry->setCompletionBlock(completion);
    m_subScreens.hold(Slot::TextView, entry, [completion] { completion(TextEntryResult::cancelled()); });
}

void EventEditTextRows::openInputTitleViewAnimated(bool animated)
{
    // Already on screen.
    if (QWidget *open = m_subScreens.held(Slot::TextView); open && open->isVisible())
        return;
    const QString title = L(QStringLiteral("Title"));
    TextViewInputViewController *entry = makeEntry(m_exits.flgQuickMode() ? kQuickCaption.arg(title) : title);
    entry->setSaveFaovKey(SettingsKeys::FAVKEY_EVENT_TITLE);
    entry->setFlgAddressBtnDisp(m_draft.edited().title().isEmpty());
    entry->setArHistory(EventManager::sharedManager()->getHistoryTitle());
    const auto store = [](const QStringList &history) {
        EventManager::sharedManager()->saveHistoryTitleFromArray(history);
    };
    hold(entry, answerOnce(entry, store, [this](const TextEntryResult &result, QWidget *shown) {
             switch (result.kind) {
             case TextEntryResult::Kind::Text:
                 m_draft.edited().setTitle(result.text);
                 m_table.reloadTable();
                 EventEditSubScreens::dismiss(shown, true, whenQuick(&EventEditExits::saveInQuickMode));
                 break;
             case TextEntryResult::Kind::Contact:
                 m_draft.edited().setTitle(result.text);
                 EventEditSubScreens::dismiss(shown, false);
                 m_contacts.tapAddress();
                 break;
             case TextEntryResult::Kind::Cancelled:
                 EventEditSubScreens::dismiss(shown, true, whenQuick(&EventEditExits::tapClose));
                 break;
             }
         }));
    present(entry, animated, m_draft.edited().title());
}

void EventEditTextRows::openLocation()
{
    TextViewInputViewController *entry = makeEntry(L(QStringLiteral("Location")));
    hold(entry, answerOnce(entry, {}, [this](const TextEntryResult &result, QWidget *shown) {
             const bool changed = result.kind == TextEntryResult::Kind::Text;
             if (changed)
                 m_draft.edited().setLocation(result.text);
             m_table.finishRow(Sections::TitleLocation, 1, changed, shown);
         }));
    present(entry, true, m_draft.edited().location());
}

void EventEditTextRows::openUrl()
{
    // Not held: the editor's cancel has nothing to tell it.
    TextViewInputViewController *entry = makeEntry(QStringLiteral("URL"));
    entry->setCompletionBlock(
        answerOnce(entry, {}, [this](const TextEntryResult &result, QWidget *shown) {
            const bool changed = result.kind == TextEntryResult::Kind::Text;
            if (changed)
                m_draft.edited().setUrl(urlFromText(result.text));
            m_table.finishRow(Sections::Url, 0, changed, shown);
        }));
    const QUrl url = m_draft.edited().url();
    present(entry, true, url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded));
}

void EventEditTextRows::openNotes()
{
    TextViewInputViewController *entry = makeEntry(QStringLiteral("NOTES"));
    entry->setArHistory(EventManager::sharedManager()->getHistoryNotes());
    const auto store = [](const QStringList &history) {
        EventManager::sharedManager()->saveHistoryNotesFromArray(history);
    };
    hold(entry, answerOnce(entry, store, [this](const TextEntryResult &result, QWidget *shown) {
             const bool changed = result.kind == TextEntryResult::Kind::Text;
             if (changed)
                 m_draft.edited().setNotes(result.text);
             m_table.finishRow(Sections::Notes, 0, changed, shown);
         }));
    present(entry, true, m_draft.edited().notes());
}
