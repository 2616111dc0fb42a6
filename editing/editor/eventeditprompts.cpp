#include "editing/editor/eventeditprompts.h"

#include "core/foundation/localizer.h"
#include "toolkit/sheets/alertpresenter.h"

#include <QPointer>
#include <QWidget>

namespace {

// The literal text of the sheets' cancel button.
const QString kSheetCancel = QStringLiteral("cancel");

} // namespace

void EventEditPrompts::askSaveSpan(bool ruleChanged, std::function<void()> thisOnly, std::function<void()> future)
{
    QList<std::pair<QString, std::function<void()>>> actions;
    if (!ruleChanged)
        actions.append({L(QStringLiteral("Save for this event only")), std::move(thisOnly)});
    actions.append({L(QStringLiteral("Save for future events")), std::move(future)});
    presentSheet(L(QStringLiteral("This is a repeating event.")), actions);
}

void EventEditPrompts::askDeleteSpan(bool repeating, std::function<void()> thisOnly, std::function<void()> future)
{
    if (repeating) {
        presentSheet(L(QStringLiteral("This is a repeating event.")),
                     {{L(QStringLiteral("Delete This Event Only")), std::move(thisOnly)},
                      {L(QStringLiteral("Delete All Future Events")), std::move(future)}});
    } else {
        presentSheet(L(QStringLiteral("Delete_Event")), {{L(QStringLiteral("Delete_Event")), std::move(thisOnly)}});
    }
}

void EventEditPrompts::tellNoWritableCalendar()
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::Alert;
    request.title = QStringLiteral("ERROR");
    request.message = L(QStringLiteral("EDITOR_NO_WRITABLE_CALENDAR"));
    request.actions.append({QStringLiteral("OK"), AlertAction::Style::Cancel, {}});
    AlertPresenter::current().present(&m_editor, request);
}

void EventEditPrompts::presentSheet(const QString &title,
                                    const QList<std::pair<QString, std::function<void()>>> &actions)
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::ActionSheet;
    request.title = title;
    QPointer<QWidget> editor(&m_editor);
    for (const auto &[text, action] : actions) {
        request.actions.append({text, AlertAction::Style::Default, [editor, action = action] {
                                    if (editor)
                                        action();
                                }});
    }
    request.actions.append({kSheetCancel, AlertAction::Style::Cancel, {}});
    // On a tablet the sheet hangs from the middle of the editor.
    request.sourceView = &m_editor;
    request.sourceRect = QRect(m_editor.width() / 2, m_editor.height() / 2, 1, 1);
    AlertPresenter::current().present(&m_editor, request);
}
