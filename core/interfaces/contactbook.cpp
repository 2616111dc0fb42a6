#include "core/interfaces/contactbook.h"

#include "core/foundation/installedinstance.h"

namespace {

class NoContactBook final : public ContactBook
{
public:
    bool isReadable() const override { return false; }
    QList<Contact> contacts() override { return {}; }
};

InstalledInstance<ContactBook> &slot()
{
    static InstalledInstance<ContactBook> s;
    return s;
}

} // namespace

QString ContactProperty::text() const
{
    const QString *text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

QString ContactProperty::phoneDigits(const QString &number)
{
    QString dialled = number.trimmed();
    if (dialled.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        dialled = dialled.mid(4).section(QLatin1Char(';'), 0, 0);
    QString digits;
    for (const QChar c : std::as_const(dialled)) {
        if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('*') || c == QLatin1Char('#'))
            digits.append(c);
        else if (c == QLatin1Char('+') && digits.isEmpty())
            digits.append(c);
        else if (c.isDigit())
            // Full-width and other digits count as the ASCII digit they are.
            digits.append(QChar(u'0' + c.digitValue()));
    }
    return digits;
}

void ContactBook::install(std::shared_ptr<ContactBook> book)
{
    slot().install(std::move(book));
}

std::shared_ptr<ContactBook> ContactBook::current()
{
    return slot().current<NoContactBook>();
}
