/*
 * Asks, after a ticked event, whether it was really done yesterday, by building an action sheet
 * and presenting it on the list's view. checkBack2Yesterday decides from a stored setting whether
 * this is the first question, builds the sheet, marks the question as asked and presents it. sheet
 * adds a move back one day, a move to the last-use day when that lies two or more days away, a
 * stay button, a never-ask button on the first question only, and a cancel. Each moving button is
 * wrapped by moveHandler.
 */
#include "daylist/rows/morningquestion.h"

#include "core/dates/commondateformtools.h"
#include "core/dates/dateutil.h"
#include "core/foundation/localizer.h"
#include "core/moves/eventutil.h"
#include "core/settings/userdefmanager.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/rows/rowoccurrence.h"
#include "toolkit/sheets/alertpresenter.h"

#include <QPointer>
#include <QWidget>

#include <cstdlib>

namespace {

// The moves of the answers: this occurrence alone, with its star and tick,
// committed; nothing once the list that asked is gone.
using Move = std::function<bool(EventUtil &, CalendarEvent &)>;

// The button holds a QPointer to the list's view, so after that view is destroyed it does nothing.
std::function<void()> moveHandler(QWidget &screen, const CalendarEvent &event, Move move)
{
    return [guard = QPointer<QWidget>(&screen), event, move = std::move(move)] {
        if (!guard)
            return;
        EventUtil util;
        // The move works on a copy of the event, and the commit runs only when the move reports
        // true.
        CalendarEvent moved = event;
        if (move(util, moved))
            (void)util.commitMove(moved); // a failed commit puts the marks back and is reported by the wrapper
    };
}

} // namespace

void MorningQuestion::checkBack2Yesterday(const CalendarEvent &event)
{
    const auto settings = UserDefManager::sharedManager();
    // First means the key was never stored; after any answer it holds 1 or 0, so the never-ask
    // button shows once.
    const bool first = !settings->objectForKey(DayListKeys::USERDEF_STAR_BACK2YEST).isValid();
    const AlertRequest request = sheet(m_screen, event, first, settings->dateForKey(DayListKeys::USERDEF_LASTUSEDATE1));
    // "Never ask again" is offered on the first question only.
    if (first)
        settings->setInteger(1, DayListKeys::USERDEF_STAR_BACK2YEST);
    AlertPresenter::current().present(&m_screen, request);
}

AlertRequest MorningQuestion::sheet(QWidget &screen, const CalendarEvent &event, bool firstQuestion,
                                    const std::optional<QDateTime> &lastUse)
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::ActionSheet;
    request.title = L(QStringLiteral("STAR_BACK2_YEST_Q_TITLE")).arg(event.title());
    request.message = L(QStringLiteral("STAR_BACK2_YEST_Q_MES"));
    request.actions.append({L(QStringLiteral("STAR_BACK2_YEST_BACK")), AlertAction::Style::Default,
                            moveHandler(screen, event, [](EventUtil &util, CalendarEvent &e) {
                                // Moves the copy one day back.
                                return util.moveDayEvent(e, -1);
                            })});
    // Without a stored last use there is no day to offer.
    if (lastUse && std::abs(DateUtil().diffDay(*lastUse)) >= 2) {
        // A last use three days away gives 3 and the button; one day away gives 1 and none;
        // std::abs lets either sign count.
        const QDateTime day = *lastUse;
        request.actions.append(
            {L(QStringLiteral("STAR_BACK2_DATE_BACK")).arg(CommonDateFormTools::formatStringFromDate2s(day)),
             AlertAction::Style::Default,
             moveHandler(screen, event, [day](EventUtil &util, CalendarEvent &e) { return util.moveEvent(e, day); })});
    }
    // No handler: the event is left as it is.
    request.actions.append({L(QStringLiteral("STAR_BACK2_YEST_STAY")), AlertAction::Style::Default, {}});
    if (firstQuestion) {
        // Writing 0 keeps the key stored, so later questions are not first ones.
        request.actions.append({L(QStringLiteral("STAR_BACK2_YEST_NO")), AlertAction::Style::Default, [] {
                                    UserDefManager::sharedManager()->setInteger(0, DayListKeys::USERDEF_STAR_BACK2YEST);
                                }});
    }
    request.actions.append({QStringLiteral("cancel"), AlertAction::Style::Cancel, {}});
    // Anchored after every action is in place.
    RowOccurrence::anchorSheetOnTablet(screen, request);
    return request;
}
