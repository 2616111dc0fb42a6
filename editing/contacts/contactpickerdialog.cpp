#include "editing/contacts/contactpickerdialog.h"

#include "core/foundation/localizer.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/sectionedlist.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kContactRow = QStringLiteral("Contact");
const QString kEntryRow = QStringLiteral("Entry");

constexpr ContactProperty::Kind kOfferedOrder[] = {
    ContactProperty::Kind::PhoneNumber, ContactProperty::Kind::EmailAddress, ContactProperty::Kind::PostalAddress,
    ContactProperty::Kind::UrlAddress, ContactProperty::Kind::InstantMessageAddress};

QString kindText(ContactProperty::Kind kind)
{
    switch (kind) {
    case ContactProperty::Kind::PhoneNumber: return L(QStringLiteral("CONTACT_KIND_PHONE"));
    case ContactProperty::Kind::EmailAddress: return L(QStringLiteral("CONTACT_KIND_EMAIL"));
    case ContactProperty::Kind::PostalAddress: return L(QStringLiteral("CONTACT_KIND_ADDRESS"));
    case ContactProperty::Kind::UrlAddress: return L(QStringLiteral("CONTACT_KIND_URL"));
    case ContactProperty::Kind::InstantMessageAddress: return L(QStringLiteral("CONTACT_KIND_IM"));
    case ContactProperty::Kind::Other: break;
    }
    return {};
}

QLabel *plainLabel(QWidget *parent, int pixelSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A row of plain text under a caption, or the text alone, with a hairline
// below. Each line of the text that is too long ends in an ellipsis.
class PickerRow final : public ListRow
{
public:
    PickerRow(const QString &identifier, bool withCaption) : ListRow(identifier)
    {
        setSwipeEnabled(false);
        auto *layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(kInset, 4, kInset, 4);
        layout->setSpacing(1);
        if (withCaption) {
            m_caption = plainLabel(contentView(), 13, QColor(0x55, 0x5b, 0x66));
            layout->addWidget(m_caption);
        }
        m_text = plainLabel(contentView(), 17, QColor(0x1d, 0x1d, 0x1f));
        // A contact's name or entry, of any length: cut where it does not fit.
        m_text->setProperty("cutsLongText", true);
        layout->addWidget(m_text, 1);
        m_line = new QWidget(contentView());
        m_line->setAutoFillBackground(true);
        QPalette palette = m_line->palette();
        palette.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xdc));
        m_line->setPalette(palette);
    }

    void fill(const QString &caption, const QString &text, bool dimmed)
    {
        if (m_caption)
            m_caption->setText(caption);
        m_full = text;
        showText();
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, dimmed ? QColor(0x6e, 0x6e, 0x73) : QColor(0x1d, 0x1d, 0x1f));
        m_text->setPalette(palette);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ListRow::resizeEvent(event);
        m_line->setGeometry(kInset, height() - 1, width() - kInset, 1);
        showText();
    }

private:
    static constexpr int kInset = 16;

    void showText()
    {
        const int room = std::max(40, width() - 2 * kInset);
        QStringList lines = m_full.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = m_text->fontMetrics().elidedText(line, Qt::ElideRight, room);
        m_text->setText(lines.join(QLatin1Char('\n')));
    }

    QLabel *m_caption = nullptr;
    QLabel *m_text = nullptr;
    QWidget *m_line = nullptr;
    QString m_full;
};

} // namespace

ContactPickerDialog::ContactPickerDialog(QList<Contact> contacts, QWidget *parent)
    : PickerScreen(parent), m_contacts(std::move(contacts)), m_list(list()), m_empty(new QLabel(this))
{
    m_cancel = toolbar()->addCancelItem();
    m_back = toolbar()->addTextItem(QStringLiteral("‹ ") + L(QStringLiteral("CONTACTS_BACK")));
    toolbar()->addFlexibleSpace();
    m_title = addTitle(L(QStringLiteral("CONTACTS_TITLE")));
    toolbar()->addFlexibleSpace();
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_finished)
            return;
        finish();
        emit cancelled();
    });
    connect(m_back, &QAbstractButton::clicked, this, [this] { showContact(std::nullopt); });

    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette emptyPalette = m_empty->palette();
    emptyPalette.setColor(QPalette::WindowText, QColor(0x6e, 0x6e, 0x73));
    m_empty->setPalette(emptyPalette);

    m_list->setDataSource(this);
    connect(m_list, &SectionedList::rowTapped, this, &ContactPickerDialog::rowTapped);
    showContact(std::nullopt);
}

ContactPickerDialog::~ContactPickerDialog()
{
    m_list->setDataSource(nullptr);
}

QList<ContactProperty> ContactPickerDialog::offeredEntries(const Contact &contact)
{
    QList<ContactProperty> entries;
    for (const ContactProperty::Kind kind : kOfferedOrder) {
        for (const ContactProperty &property : contact.properties) {
            if (property.kind == kind)
                entries.append(property);
        }
    }
    return entries;
}

QString ContactPickerDialog::captionOf(const ContactProperty &entry)
{
    const QString kind = kindText(entry.kind);
    return entry.label.isEmpty() ? kind : kind + QStringLiteral(" · ") + entry.label;
}

QString ContactPickerDialog::textOf(const ContactProperty &entry)
{
    if (const PostalAddress *a = entry.address()) {
        // The street, then the rest of the address on a line of its own.
        const QString region = QStringList{a->state, a->postalCode}.join(QLatin1Char(' ')).simplified();
        QStringList rest{a->city.simplified(), region, a->country.simplified()};
        rest.removeAll(QString());
        QStringList lines{a->street.simplified(), rest.join(QStringLiteral(", "))};
        lines.removeAll(QString());
        return lines.join(QLatin1Char('\n'));
    }
    return entry.text().simplified();
}

int ContactPickerDialog::numberOfRows(int) const
{
    return int(m_shown ? m_entries.size() : m_contacts.size());
}

int ContactPickerDialog::rowHeight(const IndexPath &path) const
{
    if (!m_shown)
        return kContactRowHeight;
    const qsizetype lines = textOf(m_entries.value(path.row)).count(QLatin1Char('\n')) + 1;
    return kEntryRowHeight + int(lines - 1) * kEntryLineHeight;
}

ListRow *ContactPickerDialog::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    const QString &identifier = m_shown ? kEntryRow : kContactRow;
    auto *row = static_cast<PickerRow *>(list.dequeueReusableRow(identifier));
    if (!row)
        row = new PickerRow(identifier, m_shown.has_value());
    row->resize(list.viewport()->width(), rowHeight(indexPath));
    if (m_shown) {
        const ContactProperty &entry = m_entries.at(indexPath.row);
        row->fill(captionOf(entry), textOf(entry), false);
    } else {
        const QString &name = m_contacts.at(indexPath.row).fullName;
        row->fill({}, name.isEmpty() ? L(QStringLiteral("CONTACTS_NO_NAME")) : name, name.isEmpty());
    }
    return row;
}

void ContactPickerDialog::showContact(std::optional<int> index)
{
    m_shown = index;
    m_entries = index ? offeredEntries(m_contacts.at(*index)) : QList<ContactProperty>();
    m_back->setVisible(index.has_value());
    if (index) {
        const QString &name = m_contacts.at(*index).fullName;
        m_title->setText(name.isEmpty() ? L(QStringLiteral("CONTACTS_NO_NAME")) : name);
    } else {
        m_title->setText(L(QStringLiteral("CONTACTS_TITLE")));
    }
    m_list->reloadData();
    m_list->setContentOffset(0);
    const bool empty = numberOfRows(0) == 0;
    m_empty->setText(L(index ? QStringLiteral("CONTACTS_NO_ENTRIES") : QStringLiteral("CONTACTS_EMPTY")));
    m_empty->setVisible(empty);
    m_empty->raise();
}

void ContactPickerDialog::rowTapped(const IndexPath &path)
{
    m_list->deselect();
    if (m_finished || !path.isValid())
        return;
    if (!m_shown) {
        if (path.row < m_contacts.size())
            showContact(path.row);
        return;
    }
    if (path.row >= m_entries.size())
        return;
    const Contact contact = m_contacts.at(*m_shown);
    const ContactProperty entry = m_entries.at(path.row);
    finish();
    emit propertyChosen(contact, entry);
}

void ContactPickerDialog::finish()
{
    m_finished = true;
    m_cancel->setEnabled(false);
    m_back->setEnabled(false);
}

void ContactPickerDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_empty->setGeometry(m_list->geometry());
}

void ContactPickerDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_finished) {
        m_cancel->click();
        return;
    }
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left) && m_shown && !m_finished) {
        showContact(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}
