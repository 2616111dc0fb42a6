#include "editing/contacts/utilselcontact.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "editing/contacts/contactaccess.h"
#include "editing/contacts/contactentrytexts.h"
#include "editing/contacts/contactpickerdialog.h"
#include "toolkit/navigation/subscreen.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSelContact, "plovik.editing.contacts")

UtilSelContact::UtilSelContact(QObject *parent)
    : QObject(parent), Notif_SelContact_Done(PostNames::Notif_SelContact_Done),
      Notif_SelContact_Cancel(PostNames::Notif_SelContact_Cancel)
{
}

bool UtilSelContact::checkAuthorization()
{
    switch (ContactAccess::authorizationStatus()) {
    case ContactAccess::Status::Authorized:
        return true;
    case ContactAccess::Status::Denied:
        return false;
    case ContactAccess::Status::Restricted:
        qCWarning(lcSelContact) << "the contacts folder cannot be read";
        return false;
    case ContactAccess::Status::NotDetermined:
        ContactAccess::requestAccess(m_target);
        return false;
    }
    return false;
}

bool UtilSelContact::showPicker()
{
    if (!checkAuthorization() || !m_target)
        return false;
    auto *picker = new ContactPickerDialog(ContactBook::current()->contacts());
    connect(picker, &ContactPickerDialog::propertyChosen, this,
            [this, picker](const Contact &contact, const ContactProperty &property) {
                contactPickerDidSelectContactProperty(contact, property);
                SubScreen::close(picker);
            });
    connect(picker, &ContactPickerDialog::cancelled, this, [this, picker] {
        contactPickerDidCancel();
        SubScreen::close(picker);
    });
    m_picker = picker;
    SubScreen::present(m_target, picker);
    return true;
}

void UtilSelContact::contactPickerDidSelectContactProperty(const Contact &contact, const ContactProperty &property)
{
    qCDebug(lcSelContact) << "chosen entry: kind" << int(property.kind) << "label" << property.label;
    const std::optional<ContactEntryTexts> texts =
        ContactEntryTexts::of(contact, property, isPreferredJa(), &ContactEntryTexts::tableText);
    if (!texts) {
        // Nothing the event could take: what was typed stays.
        qCWarning(lcSelContact) << "a contact entry of an unexpected kind:" << int(property.kind);
        NotificationCenter::defaultCenter().post(Notif_SelContact_Cancel);
        return;
    }
    NotificationCenter::defaultCenter().post(Notif_SelContact_Done,
                                             {{kTitle, texts->title}, {kPlace, texts->place}, {kUrl, texts->place}});
}

void UtilSelContact::contactPickerDidCancel()
{
    NotificationCenter::defaultCenter().post(Notif_SelContact_Cancel);
}

bool UtilSelContact::isPreferredJa() const
{
    const QString first = CommonLangTools::preferredLanguages().value(0);
    return first == QLatin1String("ja") || first == QLatin1String("ja-JP");
}
