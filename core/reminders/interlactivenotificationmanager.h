#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class CalendarEvent;

// The one interactive category of the reminders (tick the event, or postpone
// it by an hour) and the reminder of one event at a given time.
//
// A reminder's request identifier is the EventKey of the occurrence (its own
// start as the target date), so that the action finds that occurrence. When an
// event gets several reminders (one per alarm), every reminder after the first
// gets an identifier of its own ("A<n> " before the key), so none replaces
// another; eventKeyFromRequestIdentifier() gives the key back.
class InterlactiveNotificationManager
{
public:
    static inline const QString kCategory = QStringLiteral("NOTIFCATEGORY_ENKI");
    static inline const QString kActionCheck = QStringLiteral("NOTIFCATEGORY_ENKI_CHECK");
    static inline const QString kActionOneHour = QStringLiteral("NOTIFCATEGORY_ENKI_1HOUR");

    static std::shared_ptr<InterlactiveNotificationManager> sharedInstance();

    // Registers the category with the current notification centre (again
    // after the application installed its own centre).
    void initialize();

    // Schedules the reminder of event at date; alarmIndex tells apart the
    // reminders of one event. False when the event has no key (unsaved).
    bool postEnkiNotificationWithEvent(const CalendarEvent &event, const QDateTime &date,
                                       int alarmIndex = 0);

    // The occurrence's key, as used in request identifiers.
    static QString eventKeyWithEvent(const CalendarEvent &event);
    static QString requestIdentifier(const QString &eventKey, int alarmIndex);
    // The EventKey a request identifier stands for; the identifier itself
    // when it is not one of ours.
    static QString eventKeyFromRequestIdentifier(const QString &identifier);

private:
    InterlactiveNotificationManager() = default;
};
