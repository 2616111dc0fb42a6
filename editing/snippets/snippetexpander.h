#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QPlainTextEdit;
class QTextCursor;
class QTextEdit;
class SnippetLibrary;

// Expands abbreviations in a text entry as the user types: when a blank, a
// line break or a punctuation mark follows an abbreviation of the snippet
// library, the abbreviation becomes its text. The text goes in as plain text,
// and the expansion with its delimiter is one undo step, so one undo brings
// the abbreviation back. An abbreviation counts at the start of a word or
// after a mark ("(ttyl"), not inside a word ("xttyl"). Nothing happens while
// expansion is off (the setting USERDEF_TE_0523 or the snippet client's
// switch). Main thread only; it lives as long as its text entry.
class SnippetExpander : public QObject
{
    Q_OBJECT
public:
    SnippetExpander(QPlainTextEdit *edit, std::shared_ptr<SnippetLibrary> library);
    SnippetExpander(QTextEdit *edit, std::shared_ptr<SnippetLibrary> library);

    static bool isDelimiter(QChar c);

    // Expands the abbreviation that ends at the cursor, followed by
    // delimiter; false when none ends there (nothing is changed then).
    bool expandBefore(const QString &delimiter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnippetExpander(QWidget *edit, std::shared_ptr<SnippetLibrary> library);
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);

    QPointer<QPlainTextEdit> m_plain;
    QPointer<QTextEdit> m_rich;
    std::shared_ptr<SnippetLibrary> m_library;
};
