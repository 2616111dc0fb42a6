#pragma once

#include "core/interfaces/contactbook.h"
#include "editing/presenting/pickerscreen.h"
#include "toolkit/list/listdatasource.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class SectionedList;
class ToolbarItem;

// The contact picker: the contacts by name, then the chosen contact's phone
// numbers, e-mail, postal and web addresses and instant-message handles in
// that order, each with its label. A tap on an entry chooses it; Cancel (or
// Escape) cancels; Back returns to the contacts. It reports its first result
// only: after it every button is off. The caller closes it. Every text is
// shown as plain text. Main thread only.
class ContactPickerDialog : public PickerScreen, private ListDataSource
{
    Q_OBJECT
public:
    static constexpr int kContactRowHeight = 44;
    static constexpr int kEntryRowHeight = 58;
    // Each further line of an entry (an address has two).
    static constexpr int kEntryLineHeight = 22;

    explicit ContactPickerDialog(QList<Contact> contacts, QWidget *parent = nullptr);
    ~ContactPickerDialog() override;

    // The entries the picker offers for a contact, in its order of kinds.
    static QList<ContactProperty> offeredEntries(const Contact &contact);
    // An entry's caption ("phone · mobile") and its text: one line, or an
    // address's street and the rest on two.
    static QString captionOf(const ContactProperty &entry);
    static QString textOf(const ContactProperty &entry);

    // The contact whose entries are shown, or none on the contacts page.
    std::optional<int> shownContact() const { return m_shown; }
    bool hasResult() const { return m_finished; }

    ToolbarItem *cancelItem() const { return m_cancel; }
    ToolbarItem *backItem() const { return m_back; }

signals:
    void propertyChosen(const Contact &contact, const ContactProperty &property);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // ListDataSource
    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &) const override;

    void rowTapped(const IndexPath &path);
    void showContact(std::optional<int> index);
    void finish();

    QList<Contact> m_contacts;
    QList<ContactProperty> m_entries;
    std::optional<int> m_shown;
    bool m_finished = false;

    ToolbarItem *m_cancel;
    ToolbarItem *m_back;
    ToolbarItem *m_title;
    SectionedList *m_list;
    QLabel *m_empty;
};
