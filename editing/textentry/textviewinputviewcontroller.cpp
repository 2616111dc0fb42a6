#include "editing/textentry/textviewinputviewcontroller.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetlibrary.h"
#include "editing/history/titlehistoryviewcontroller.h"
#include "editing/presenting/editlook.h"
#include "editing/snippets/snippetexpander.h"
#include "editing/textentry/cursorswipe.h"
#include "editing/textentry/textentryhistory.h"
#include "editing/textentry/textentryoverlays.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/subscreen.h"
#include "toolkit/style/stylemanager.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int kTextPixelSize = 18;

const QString kSwipeHint = QStringLiteral("テキスト付近を左右にスワイプすると、カーソルを移動できます。");

} // namespace

const QString TextViewInputViewController::kHistoryImage = QStringLiteral("bookmarks.png");
const QString TextViewInputViewController::kSwipeHintShownKey = QStringLiteral("TEXTINPUTVIEW_UP_20130518");

TextViewInputViewController::TextViewInputViewController(QWidget *parent)
    : ViewController(parent), m_layout(new QVBoxLayout(this)), m_textView(new QPlainTextEdit(this)),
      m_keyboardSpacer(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed)), m_bar(*this),
      m_overlays(new TextEntryOverlays(m_textView)), m_swipe(new CursorSwipe(m_textView)),
      m_quickMode(*this, *m_overlays), m_keyboard(new KeyboardRoom(*this, *m_layout, *m_keyboardSpacer))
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
    m_keyboard->stopObserving();
}

// --- Set-up ---------------------------------------------------------------------------------

QStringList TextViewInputViewController::arHistory()
{
    if (!m_arHistory && !m_saveHistoryKey.isEmpty())
        m_arHistory = UserDefManager::sharedManager()->mutablearrayForKey(m_saveHistoryKey).value_or(QStringList{});
    return m_arHistory.value_or(QStringList{});
}

TextEntryOpener *TextViewInputViewController::opener() const
{
    return dynamic_cast<TextEntryOpener *>(m_presenter.data());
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
    m_bar.build(!arHistory().isEmpty(), m_flgAddressBtnDisp, m_layout);
    m_layout->addSpacerItem(m_keyboardSpacer);
    if (!m_strStartupInfo.isEmpty()) {
        const QString caption = std::exchange(m_strStartupInfo, QString());
        QPointer<TextViewInputViewController> self(this);
        performBlock(
            this,
            [self, caption] {
                self->m_overlays->showCaption(caption, [self] {
                    if (self)
                        self->m_quickMode.captionGone();
                });
            },
            kCaptionDelaySeconds);
    }
    if (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_TE_0523) == 1)
        m_textExpander = new SnippetExpander(m_textView, SnippetLibrary::sharedLibrary());
    m_keyboard->startObserving();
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

// --- Quick mode -----------------------------------------------------------------------------------

void TextViewInputViewController::dispCalBtn()
{
    m_quickMode.dispCalBtn();
}

void TextViewInputViewController::tapOkToDetail()
{
    m_quickMode.tapOkToDetail();
}

void TextViewInputViewController::choiceCal()
{
    m_quickMode.choiceCal();
}

// --- The toolbar ----------------------------------------------------------------------------------

void TextViewInputViewController::answer(const TextEntryResult &result)
{
    m_answered = true;
    m_bar.setItemsEnabled(false);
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
    m_keyboard->stopObserving();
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
    m_keyboard->stopObserving();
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
    if (TextEntryOpener *presenter = opener())
        presenter->tapNowAlarmSet();
    resetAlarmbtnDisp(bellItem());
}

void TextViewInputViewController::resetAlarmbtnDisp(ToolbarItem *button)
{
    TextEntryOpener *presenter = opener();
    if (!button || !presenter)
        return;
    const QString image = presenter->flgNowAlarmSet() ? EditLook::kBellOnImage : EditLook::kBellOffImage;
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
    if (TextEntryOpener *presenter = opener())
        presenter->presentOverEntry(screen, this);
    else
        SubScreen::present(this, screen);
}

// --- The keyboard -------------------------------------------------------------------------------------

int TextViewInputViewController::dockedKeyboardSize(const QRectF &endFrame, qreal screenHeight)
{
    return KeyboardRoom::dockedKeyboardSize(endFrame, screenHeight);
}

void TextViewInputViewController::keyboardWasShown(const QRectF &endFrame)
{
    m_keyboard->keyboardWasShown(endFrame);
}

void TextViewInputViewController::keyboardWasHidden()
{
    m_keyboard->keyboardWasHidden();
}

void TextViewInputViewController::resizeTopBarWithKeybordsize(const QSize &keyboard)
{
    m_keyboard->resizeTo(keyboard);
}
