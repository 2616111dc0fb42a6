#pragma once

#include "editing/textentry/keyboardroom.h"
#include "editing/textentry/textentrybar.h"
#include "editing/textentry/textentryopener.h"
#include "editing/textentry/textentryquickmode.h"
#include "toolkit/controls/viewcontroller.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CursorSwipe;
class QPlainTextEdit;
class QSpacerItem;
class QVBoxLayout;
class SnippetExpander;
class SubScreenToolbar;
class TextEntryOverlays;
class ToolbarItem;

// What a text entry hands its opener: the whole text (Done), the text for
// the contact picker (the contact button), or nothing (Cancel).
struct TextEntryResult
{
    enum class Kind { Text, Contact, Cancelled };
    Kind kind = Kind::Cancelled;
    QString text;

    static TextEntryResult done(const QString &text) { return {Kind::Text, text}; }
    static TextEntryResult contact(const QString &text) { return {Kind::Contact, text}; }
    static TextEntryResult cancelled() { return {}; }
};

// The full-screen editor of one text of an event (title, location, URL or
// notes): the text with the keyboard's focus under (or over) a toolbar with
// cancel, Done and, as the opener asks, the history button, the contact
// button and the bell. A caption names the field for a moment; in the
// editor's quick mode the calendar button and the to-detail button follow
// it. A sideways drag moves the cursor; abbreviations expand when snippet
// expansion is on. It never writes the event: the opener's completion gets
// the result once and dismisses it. Without a completion it closes itself.
// Texts are plain text. Its parts: the toolbar (TextEntryBar), what lies
// over the text (TextEntryOverlays), quick mode's buttons
// (TextEntryQuickMode), the keyboard's room (KeyboardRoom) and the cursor's
// swipe (CursorSwipe). Main thread only.
class TextViewInputViewController final : public ViewController
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const TextEntryResult &result)>;

    static const QString kHistoryImage;
    // The setting that the swipe hint was shown (1).
    static const QString kSwipeHintShownKey;
    static constexpr double kCaptionDelaySeconds = 0.5;
    static constexpr double kToDetailDelaySeconds = 0.1;
    static constexpr double kToolbarMoveSeconds = KeyboardRoom::kMoveSeconds;

    explicit TextViewInputViewController(QWidget *parent = nullptr);
    ~TextViewInputViewController() override;

    // --- Set by the opener before it presents the screen.
    void setCompletionBlock(CompletionBlock completion) { m_completionBlock = std::move(completion); }
    bool hasCompletionBlock() const { return bool(m_completionBlock); }
    void setStrStartupInfo(const QString &caption) { m_strStartupInfo = caption; }
    QString strStartupInfo() const { return m_strStartupInfo; }
    // Newest first; empty: no history button.
    void setArHistory(const QStringList &history) { m_arHistory = history; }
    // Read on first use from the settings under saveHistoryKey when not set.
    QStringList arHistory();
    void setSaveFaovKey(const QString &key) { m_saveFaovKey = key; }
    QString saveFaovKey() const { return m_saveFaovKey; }
    void setSaveHistoryKey(const QString &key) { m_saveHistoryKey = key; }
    QString saveHistoryKey() const { return m_saveHistoryKey; }
    void setFlgAddressBtnDisp(bool show) { m_flgAddressBtnDisp = show; }
    void setFlgHistoryOpen(bool open) { m_flgHistoryOpen = open; }
    bool flgHistoryOpen() const { return m_flgHistoryOpen; }
    // The screen that presents this one.
    void setPresentingViewController(QWidget *presenter) { m_presenter = presenter; }
    QWidget *presentingViewController() const { return m_presenter; }
    // The screen that presented this one when it answers the entry's
    // questions (the event editor does), or nullptr.
    TextEntryOpener *opener() const;
    // Presents a picker over this screen: through its opener, else on its
    // own.
    void presentOver(QWidget *screen);

    QPlainTextEdit *textView() const { return m_textView; }
    // Set after presenting.
    void setText(const QString &text);
    QString text() const;

    // --- Actions
    void tapOk();
    void tapCancel();
    void tapOpenHistory();
    void tapAddress_tx();
    void tapAlarm();
    void resetAlarmbtnDisp(ToolbarItem *button);
    void tapOkToDetail();
    void choiceCal();
    // The calendar button anew, in quick mode.
    void dispCalBtn();
    // The one-time hint that a sideways swipe moves the cursor.
    void openMessage();

    // --- Keyboard (see KeyboardRoom): the end frame of the input method's
    // keyboard on the screen.
    void keyboardWasShown(const QRectF &endFrame);
    void keyboardWasHidden();
    static int dockedKeyboardSize(const QRectF &endFrame, qreal screenHeight);
    void resizeTopBarWithKeybordsize(const QSize &keyboard);
    int keyboardSpace() const { return m_keyboard->space(); }

    // --- The screen's parts, for the opener and tests.
    SubScreenToolbar *topbar() const { return m_bar.topbar(); }
    ToolbarItem *cancelItem() const { return m_bar.cancelItem(); }
    ToolbarItem *doneItem() const { return m_bar.doneItem(); }
    ToolbarItem *historyItem() const { return m_bar.historyItem(); }
    ToolbarItem *contactItem() const { return m_bar.contactItem(); }
    ToolbarItem *bellItem() const { return m_bar.bellItem(); }
    TextEntryOverlays *overlays() const { return m_overlays; }
    CursorSwipe *cursorSwipe() const { return m_swipe; }
    SnippetExpander *textExpander() const { return m_textExpander; }
    // A result has gone to the completion.
    bool hasAnswered() const { return m_answered; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    // Hands the result on once; the buttons take no more clicks.
    void answer(const TextEntryResult &result);

    CompletionBlock m_completionBlock;
    QString m_strStartupInfo;
    std::optional<QStringList> m_arHistory;
    QString m_saveFaovKey;
    QString m_saveHistoryKey;
    bool m_flgAddressBtnDisp = false;
    bool m_flgHistoryOpen = false;
    QPointer<QWidget> m_presenter;
    bool m_answered = false;

    QVBoxLayout *m_layout;
    QPlainTextEdit *m_textView;
    QSpacerItem *m_keyboardSpacer;
    TextEntryBar m_bar;
    TextEntryOverlays *m_overlays;
    CursorSwipe *m_swipe;
    SnippetExpander *m_textExpander = nullptr;
    TextEntryQuickMode m_quickMode;
    KeyboardRoom *m_keyboard;
};
