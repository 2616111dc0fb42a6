#include "editing/textentry/textviewinputviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetlibrary.h"
#include "daylist/host/calendarpicker.h"
#include "daylist/list/daylistkeys.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/history/titlehistoryviewcontroller.h"
#include "editing/presenting/editlook.h"
#include "editing/snippets/snippetexpander.h"
#include "editing/textentry/cursorswipe.h"
#include "editing/textentry/textentryhistory.h"
#include "editing/textentry/textentryoverlays.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/subscreen.h"
#include "toolkit/style/calendarcolor.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTextPixelSize = 18;

const QString kSwipeHint = QStringLiteral("テキスト付近を左右にスワイプすると、カーソルを移動できます。");

} // namespace

const QString TextViewInputViewController::kHistoryImage = QStringLiteral("bookmarks.png");
const QString TextViewInputViewController::kSwipeHintShownKey = QStringLiteral("TEXTINPUTVIEW_UP_20130518");

TextViewInputViewController::TextViewInputViewController(QWidget *parent)
    : ViewController(parent), m_layout(new QVBoxLayout(this)), m_textView(new QPlainTextEdit(this)),
      m_keyboardSpacer(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed)),
      m_overlays(new TextEntryOverlays(m_textView)), m_swipe(new CursorSwipe(m_textView))
{
    setObjectName(QStringLiteral("TextViewInputViewController"));
    setAutoFillBackground(true);
    EditLook::setColor(this, QPalette::Window, StyleManager::sharedManager().viewBackColor());
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_textView, 1);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setFrameShape(QFrame::NoFrame);
    QFont font = m_textView->font();
    font.setPixelSize(kTextPixelSize);
    m_textView->setFont(font);
    m_textView->document()->setDocumentMargin(8);
    EditLook::setColor(m_textView, QPalette::Base, EditLook::rowBackColor());
    EditLook::setColor(m_textView, QPalette::Text, EditLook::rowTextColor());
    EditLook::setColor(m_textView, QPalette::PlaceholderText, EditLook::detailTextColor());
}

TextViewInputViewController::~TextViewInputViewController()
{
    stopKeyboardObservers();
}

// --- Set-up ---------------------------------------------------------------------------------

QStringList TextViewInputViewController::arHistory()
{
    if (!m_arHistory && !m_saveHistoryKey.isEmpty())
        m_arHistory = UserDefManager::sharedManager()->mutablearrayForKey(m_saveHistoryKey).value_or(QStringList{});
    return m_arHistory.value_or(QStringList{});
}

EventEditViewController *TextViewInputViewController::getParentEventEditViewCont() const
{
    return qobject_cast<EventEditViewController *>(m_presenter.data());
}

void TextViewInputViewController::setText(const QString &text)
{
    m_textView->setPlainText(text);
    m_textView->moveCursor(QTextCursor::End);
}

QString TextViewInputViewController::text() const
{
    return m_textView->toPlainText();
}

void TextViewInputViewController::viewDidLoad()
{
    buildToolbar();
    m_layout->addSpacerItem(m_keyboardSpacer);
    if (!m_strStartupInfo.isEmpty()) {
        const QString caption = std::exchange(m_strStartupInfo, QString());
        QPointer<TextViewInputViewController> self(this);
        performBlock(
            this,
            [self, caption] {
                self->m_overlays->showCaption(caption, [self] {
                    if (self)
                        self->captionGone();
                });
            },
            kCaptionDelaySeconds);
    }
    if (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_TE_0523) == 1)
        m_textExpander = new SnippetExpander(m_textView, SnippetLibrary::sharedLibrary());
    startKeyboardObservers();
}

void TextViewInputViewController::buildToolbar()
{
    m_topbar = new SubScreenToolbar(this);
    m_cancelItem = m_topbar->addCancelItem();
    connect(m_cancelItem, &QAbstractButton::clicked, this, &TextViewInputViewController::tapCancel);
    m_topbar->addFlexibleSpace();
    if (!arHistory().isEmpty()) {
        m_historyItem = m_topbar->addImageItem(kHistoryImage, L(QStringLiteral("History")));
        connect(m_historyItem, &QAbstractButton::clicked, this, &TextViewInputViewController::tapOpenHistory);
        m_topbar->addFlexibleSpace();
    }
    if (m_flgAddressBtnDisp) {
        m_contactItem = m_topbar->addImageItem(EventEditViewController::kContactImage, L(QStringLiteral("Contacts")));
        connect(m_contactItem, &QAbstractButton::clicked, this, &TextViewInputViewController::tapAddress_tx);
        m_topbar->addFlexibleSpace();
    }
    if (StyleInputs::integerSetting(DayListKeys::USERDEF_VRL_LINK_ON) != 0) {
        m_bellItem = m_topbar->addImageItem(EventEditViewController::kBellOffImage, L(QStringLiteral("LINKED_APP_BELL")));
        connect(m_bellItem, &QAbstractButton::clicked, this, &TextViewInputViewController::tapAlarm);
        resetAlarmbtnDisp(m_bellItem);
        m_topbar->addFlexibleSpace();
    }
    m_doneItem = m_topbar->addDoneItem();
    connect(m_doneItem, &QAbstractButton::clicked, this, &TextViewInputViewController::tapOk);
    m_topbar->placeIn(m_layout);
}

void TextViewInputViewController::viewWillAppear()
{
    m_textView->setFocus();
    if (!m_completionBlock) {
        // Revived without its opener: nothing could take the text.
        QMetaObject::invokeMethod(this, [this] { closeScreen(false); }, Qt::QueuedConnection);
        return;
    }
    m_swipe->setEnabled(true);
    resizeTopBarWithKeybordsize(QSize());
}

void TextViewInputViewController::viewDidAppear()
{
    if (m_flgHistoryOpen && !arHistory().isEmpty()) {
        m_flgHistoryOpen = false;
        tapOpenHistory();
    }
    openMessage();
}

void TextViewInputViewController::viewWillDisappear()
{
    m_swipe->setEnabled(false);
}

void TextViewInputViewController::openMessage()
{
    const std::shared_ptr<UserDefManager> settings = UserDefManager::sharedManager();
    if (!CommonLangTools::isJa() || settings->integerForKey(kSwipeHintShownKey) != 0)
        return;
    // In the middle of this screen, the topmost one.
    PostNames::postToast(kSwipeHint, 1);
    settings->setInteger(1, kSwipeHintShownKey);
}

// --- The caption and quick mode ----------------------------------------------------------------

void TextViewInputViewController::captionGone()
{
    EventEditViewController *editor = getParentEventEditViewCont();
    if (!editor || !editor->flgQuickMode())
        return;
    dispCalBtn();
    QPointer<TextViewInputViewController> self(this);
    m_overlays->addToDetailButton(L(QStringLiteral("DETAILEDIT")), [self] {
        if (self)
            self->tapOkToDetail();
    });
}

void TextViewInputViewController::dispCalBtn()
{
    EventEditViewController *editor = getParentEventEditViewCont();
    if (!editor) {
        m_overlays->removeCalendarButton();
        return;
    }
    const EventCalendar calendar = editor->targetEvent().calendar();
    QPointer<TextViewInputViewController> self(this);
    m_overlays->replaceCalendarButton(calendar.isNull() ? QStringLiteral("---") : calendar.title(),
                                      CalendarColor::displayColor(calendar), [self] {
                                          if (self)
                                              self->choiceCal();
                                      });
}

void TextViewInputViewController::tapOkToDetail()
{
    if (m_answered || m_toDetailPending)
        return;
    m_toDetailPending = true;
    if (QPushButton *button = m_overlays->toDetailButton())
        UtilAnime::animationFukuramu2Btn(button, QStringLiteral("key"));
    if (EventEditViewController *editor = getParentEventEditViewCont())
        editor->setFlgQuickMode(false);
    performBlock(this, [this] { tapOk(); }, kToDetailDelaySeconds);
}

void TextViewInputViewController::choiceCal()
{
    if (m_answered)
        return;
    if (QPushButton *button = m_overlays->calendarButton())
        UtilAnime::animationFukuramu2Btn(button, QStringLiteral("key"));
    EventEditViewController *editor = getParentEventEditViewCont();
    CalendarPicker *picker = editor ? editor->makeCalendarPicker() : nullptr;
    if (!picker)
        return;
    picker->setUseNoAvailableCalendar(false);
    picker->setSelectedCalId(editor->targetEvent().calendar().calendarIdentifier());
    QPointer<TextViewInputViewController> self(this);
    QPointer<EventEditViewController> owner(editor);
    QPointer<QWidget> view(picker->view());
    auto answered = std::make_shared<bool>(false);
    picker->setCompletionBlock([self, owner, view, answered](const std::optional<QString> &calendarId) {
        if (std::exchange(*answered, true))
            return;
        if (owner && calendarId) {
            owner->editedEvent().setCalendar(EventManager::sharedManager()->calendarAtCalendarIdentifier(*calendarId));
            // A calendar gone meanwhile: the first that takes events.
            owner->ensureCalendar();
        }
        if (self)
            self->dispCalBtn();
        if (view)
            SubScreen::close(view);
    });
    presentOver(picker->view());
}

// --- The toolbar ----------------------------------------------------------------------------------

void TextViewInputViewController::answer(const TextEntryResult &result)
{
    m_answered = true;
    for (ToolbarItem *item : {m_cancelItem, m_doneItem, m_historyItem, m_contactItem, m_bellItem})
        if (item)
            item->setEnabled(false);
    for (QPushButton *button : {m_overlays->toDetailButton(), m_overlays->calendarButton()})
        if (button)
            button->setEnabled(false);
    // The opener may dismiss (and so delete) the screen in its completion.
    if (const CompletionBlock completion = m_completionBlock)
        completion(result);
}

void TextViewInputViewController::tapOk()
{
    if (m_answered)
        return;
    stopKeyboardObservers();
    const QString entered = text();
    if (!m_saveHistoryKey.isEmpty()) {
        if (const std::optional<QStringList> history =
                TextEntryHistory::recorded(entered, arHistory(), EventManager::checkmark()))
            UserDefManager::sharedManager()->setMutableArray(*history, m_saveHistoryKey);
    }
    answer(TextEntryResult::done(entered));
}

void TextViewInputViewController::tapCancel()
{
    if (m_answered)
        return;
    stopKeyboardObservers();
    if (m_completionBlock) {
        answer(TextEntryResult::cancelled());
        return;
    }
    m_answered = true;
    PostNames::postToast(RestartNotice::text);
    closeScreen(true);
}

void TextViewInputViewController::tapAddress_tx()
{
    if (m_answered)
        return;
    answer(TextEntryResult::contact(text()));
}

void TextViewInputViewController::tapAlarm()
{
    if (m_answered)
        return;
    if (EventEditViewController *editor = getParentEventEditViewCont())
        editor->tapNowAlarmSet();
    resetAlarmbtnDisp(m_bellItem);
}

void TextViewInputViewController::resetAlarmbtnDisp(ToolbarItem *button)
{
    EventEditViewController *editor = getParentEventEditViewCont();
    if (!button || !editor)
        return;
    const QString image = editor->flgNowAlarmSet() ? EventEditViewController::kBellOnImage
                                                   : EventEditViewController::kBellOffImage;
    button->setImage(ImageStore::sharedInstance().imageNamed(image));
}

void TextViewInputViewController::tapOpenHistory()
{
    if (m_answered)
        return;
    auto *picker = new TitleHistoryViewController;
    picker->setOrgString(text());
    picker->setArData(arHistory());
    picker->setSaveFaovKey(m_saveFaovKey);
    QPointer<TextViewInputViewController> self(this);
    QPointer<TitleHistoryViewController> guard(picker);
    picker->setCompletionBlock([self, guard](const QString &chosen) {
        if (!self)
            return;
        if (!chosen.isEmpty()) {
            // The whole text, as one step to undo.
            QTextCursor cursor = self->m_textView->textCursor();
            cursor.select(QTextCursor::Document);
            cursor.insertText(chosen);
            self->m_textView->setTextCursor(cursor);
        }
        if (guard) {
            self->m_arHistory = guard->arData();
            SubScreen::close(guard);
        }
        if (!self->m_saveHistoryKey.isEmpty())
            UserDefManager::sharedManager()->setMutableArray(self->m_arHistory, self->m_saveHistoryKey);
        self->m_textView->setFocus();
    });
    presentOver(picker);
}

void TextViewInputViewController::presentOver(QWidget *screen)
{
    if (EventEditViewController *editor = getParentEventEditViewCont())
        editor->presentSubScreen(screen, true, this);
    else
        SubScreen::present(this, screen);
}

// --- The keyboard -------------------------------------------------------------------------------------

void TextViewInputViewController::startKeyboardObservers()
{
    if (m_observingKeyboard)
        return;
    m_observingKeyboard = true;
    QInputMethod *input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::keyboardRectangleChanged, this, [this] {
        const QRectF frame = QGuiApplication::inputMethod()->keyboardRectangle();
        if (frame.isEmpty())
            keyboardWasHidden();
        else
            keyboardWasShown(frame);
    });
    connect(input, &QInputMethod::visibleChanged, this, [this] {
        if (!QGuiApplication::inputMethod()->isVisible())
            keyboardWasHidden();
    });
}

void TextViewInputViewController::stopKeyboardObservers()
{
    if (!m_observingKeyboard)
        return;
    m_observingKeyboard = false;
    disconnect(QGuiApplication::inputMethod(), nullptr, this, nullptr);
}

int TextViewInputViewController::dockedKeyboardSize(const QRectF &endFrame, qreal screenHeight)
{
    if (endFrame.isEmpty())
        return 0;
    // Above where a docked keyboard of its height would start: floating or split.
    if (endFrame.top() < screenHeight - endFrame.height() - 0.5)
        return 0;
    return int(std::min(endFrame.width(), endFrame.height()));
}

void TextViewInputViewController::keyboardWasShown(const QRectF &endFrame)
{
    const QScreen *shown = screen();
    const qreal screenHeight = shown ? shown->geometry().height() : height();
    const int k = dockedKeyboardSize(endFrame, screenHeight);
    resizeTopBarWithKeybordsize(QSize(k, k));
}

void TextViewInputViewController::keyboardWasHidden()
{
    resizeTopBarWithKeybordsize(QSize());
}

void TextViewInputViewController::resizeTopBarWithKeybordsize(const QSize &keyboard)
{
    const int k = std::max(0, std::min(keyboard.width(), keyboard.height()));
    if (k == m_keyboardSpace)
        return;
    const int from = m_keyboardSpace;
    m_keyboardSpace = k;
    QPointer<TextViewInputViewController> self(this);
    ViewAnimation(this)
        .step(kToolbarMoveSeconds)
        .value(from, k,
               [self](qreal space) {
                   if (!self)
                       return;
                   self->m_keyboardSpacer->changeSize(0, int(space), QSizePolicy::Minimum, QSizePolicy::Fixed);
                   self->m_layout->invalidate();
               })
        .start(QStringLiteral("keyboard"));
}
