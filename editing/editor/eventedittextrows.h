#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include "editing/textentry/textviewinputviewcontroller.h"

#include <QStringList>

#include <functional>

class EventEditContactPath;
class EventEditDraft;
class EventEditExits;
class EventEditSubScreens;
class EventEditTable;

// The text rows of the event editor: each opens a text entry on its text
// (title, location, URL, notes) and writes what comes back into the event.
// The title entry offers the title history with its favourites and, for an
// untitled event, the contact button; in quick mode its Done saves the
// event and its cancel closes the editor. The notes entry offers the notes
// history. Each keeps the histories the entry leaves, also after a cancel;
// a second call of a completion (the editor's cancel) only keeps them again.
// The entries come in over the editor's screen, which presents them and
// which they ask (TextEntryOpener); a result writes the edited copy and
// fills the table again. Main thread only.
class EventEditTextRows
{
public:
    // The caption of the title entry in quick mode, filled with the field's name.
    static const QString kQuickCaption;

    EventEditTextRows(QWidget &screen, EventEditDraft &draft, EventEditTable &table, EventEditSubScreens &subScreens,
                      EventEditContactPath &contacts, EventEditExits &exits);

    void openInputTitleViewAnimated(bool animated);
    void openLocation();
    void openUrl();
    void openNotes();

    // The URL a text gives: blanks and line breaks around it trimmed; none
    // when no URL can be made of it.
    static QUrl urlFromText(const QString &text);

private:
    using HistoryStore = std::function<void(const QStringList &history)>;
    using EntryResult = std::function<void(const TextEntryResult &result, QWidget *entry)>;
    // The entry's completion: every call stores the history the entry left
    // (with storeHistory), the first one hands the result to onResult while
    // the editor lives.
    TextViewInputViewController::CompletionBlock answerOnce(TextViewInputViewController *entry,
                                                            HistoryStore storeHistory, EntryResult onResult);
    // Gives the entry its completion and holds it for the editor's cancel.
    void hold(TextViewInputViewController *entry, TextViewInputViewController::CompletionBlock completion);
    TextViewInputViewController *makeEntry(const QString &caption);
    void present(TextViewInputViewController *entry, bool animated, const QString &text);

    // Quick mode's save, or its cancel, once the entry has gone, while the editor lives.
    std::function<void()> whenQuick(void (EventEditExits::*exit)());

    QWidget &m_screen;
    EventEditDraft &m_draft;
    EventEditTable &m_table;
    EventEditSubScreens &m_subScreens;
    EventEditContactPath &m_contacts;
    EventEditExits &m_exits;
};
