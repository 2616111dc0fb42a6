#pragma once

#include "core/interfaces/contactbook.h"
#include "editing/contacts/contactpickerdialog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// Fills a new event from a contact: shows the contact picker over the
// target screen and, when the user picks a phone number, e-mail, postal or
// web address or an instant-message handle, posts "Notif_SelContact_Done"
// with the title (an action prefix and the contact's name) and the place
// (the entry as text); a cancel, or an entry of an unexpected kind, posts
// "Notif_SelContact_Cancel", so the editor keeps what was typed. Both posts
// go through the default notification centre without an object. It keeps no
// state between uses and never touches the calendar store. Main thread only.
class UtilSelContact : public QObject
{
    Q_OBJECT
public:
    // The texts of "Notif_SelContact_Done"'s details; "url" equals "place".
    static inline const QString kTitle = QStringLiteral("title");
    static inline const QString kPlace = QStringLiteral("place");
    static inline const QString kUrl = QStringLiteral("url");

    const QString Notif_SelContact_Done;
    const QString Notif_SelContact_Cancel;

    explicit UtilSelContact(QObject *parent = nullptr);

    QWidget *targetViewController() const { return m_target; }
    void setTargetViewController(QWidget *target) { m_target = target; }

    // Whether the contacts may be read now. Not yet asked: the one-time
    // question goes up and the answer is no (the user starts again after
    // answering). Refused, or the books cannot be read: no.
    bool checkAuthorization();
    // True when the picker was shown; false, with nothing shown and no
    // contact read, without access or without a target screen.
    bool showPicker();

    // The picker's results; each posts once.
    void contactPickerDidSelectContactProperty(const Contact &contact, const ContactProperty &property);
    void contactPickerDidCancel();

    // The first preferred language is exactly "ja" or "ja-JP".
    bool isPreferredJa() const;

    // The picker on screen, for the tests.
    ContactPickerDialog *picker() const { return m_picker; }

private:
    QPointer<QWidget> m_target;
    QPointer<ContactPickerDialog> m_picker;
};
