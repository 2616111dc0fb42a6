#include "editing/snippets/snippetexpander.h"

#include "core/texts/snippetfile.h"
#include "core/texts/snippetlibrary.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

SnippetExpander::SnippetExpander(QWidget *edit, std::shared_ptr<SnippetLibrary> library)
    : QObject(edit), m_library(std::move(library))
{
    edit->installEventFilter(this);
}

SnippetExpander::SnippetExpander(QPlainTextEdit *edit, std::shared_ptr<SnippetLibrary> library)
    : SnippetExpander(static_cast<QWidget *>(edit), std::move(library))
{
    m_plain = edit;
}

SnippetExpander::SnippetExpander(QTextEdit *edit, std::shared_ptr<SnippetLibrary> library)
    : SnippetExpander(static_cast<QWidget *>(edit), std::move(library))
{
    m_rich = edit;
}

bool SnippetExpander::isDelimiter(QChar c)
{
    static const QString kMarks = QStringLiteral(".,;:!?)]}\"'、。，．！？」』）");
    return c.isSpace() || kMarks.contains(c);
}

QTextCursor SnippetExpander::textCursor() const
{
    return m_plain ? m_plain->textCursor() : m_rich ? m_rich->textCursor() : QTextCursor();
}

void SnippetExpander::setTextCursor(const QTextCursor &cursor)
{
    if (m_plain)
        m_plain->setTextCursor(cursor);
    else if (m_rich)
        m_rich->setTextCursor(cursor);
}

bool SnippetExpander::expandBefore(const QString &delimiter)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull() || cursor.hasSelection() || !SnippetLibrary::isExpansionWanted())
        return false;
    const int position = cursor.position();
    const QTextBlock block = cursor.block();
    const QString before = block.text().left(position - block.position());
    qsizetype start = before.size();
    while (start > 0 && !before.at(start - 1).isSpace() && before.size() - start < SnippetFile::kMaxAbbreviationLength)
        --start;
    const QString word = before.mid(start);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const bool insideWord = i > 0 && word.at(i - 1).isLetterOrNumber() && word.at(i).isLetterOrNumber();
        if (insideWord)
            continue;
        const QString abbreviation = word.mid(i);
        const std::optional<QString> text = m_library->expansionFor(abbreviation);
        if (!text)
            continue;
        QTextCursor edit = cursor;
        edit.setPosition(position - int(abbreviation.size()));
        edit.setPosition(position, QTextCursor::KeepAnchor);
        edit.beginEditBlock();
        edit.insertText(*text);
        edit.insertText(delimiter);
        edit.endEditBlock();
        setTextCursor(edit);
        return true;
    }
    return false;
}

bool SnippetExpander::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool readOnly = m_plain ? m_plain->isReadOnly() : m_rich ? m_rich->isReadOnly() : true;
    if (readOnly || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    // A line break goes in as the entry makes it (or means Done there): the
    // expansion goes first, as a step of its own.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        expandBefore(QString());
        return false;
    }
    const QString typed = key->text();
    if (typed.size() != 1 || !isDelimiter(typed.at(0)))
        return false;
    return expandBefore(typed);
}
