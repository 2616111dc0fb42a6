#pragma once

#include "toolkit/list/listrow.h"

#include <QList>
#include <QUrl>

class QLabel;
class QPlainTextEdit;

// A text row of the event editor (title, location, URL, notes): the text in
// a read-only text view under a light grey placeholder that shows while the
// text is empty. A click anywhere in the row is the row's own, except on a
// link of the notes: their web, mail and telephone addresses are links that
// open through the application's URL route. Texts are plain text. Main
// thread only.
class EventEditCellTextView : public ListRow
{
    Q_OBJECT
public:
    static constexpr int kInset = 13;
    static constexpr int kPlaceholderHeight = 30;

    explicit EventEditCellTextView(QWidget *parent = nullptr);

    QPlainTextEdit *inputtext() const { return m_inputtext; }
    QLabel *placeholder() const { return m_placeholder; }

    // The row's height (0 counts as 44); the text view takes it less 10.
    void setHeight(int height);
    int height() const { return m_height; }
    // Which text the row shows: 1 title, 2 location, 3 URL, 4 notes.
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    void setText(const QString &text);
    // The text with its http, https, mailto and tel addresses as links.
    void setLinkedText(const QString &text);
    // Whether the tap that reaches the row now was on a link (and opened it);
    // asking forgets it.
    bool takeLinkTap();

    struct Link
    {
        int start;
        int length;
        QUrl url;
    };
    // The addresses of those schemes in a text, without the marks that end a sentence.
    static QList<Link> linksIn(const QString &text);
    void setPlaceholderText(const QString &text);
    // The placeholder shows exactly while the text is empty.
    void autoPlaceHolder();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void prepareForReuse() override;

private:
    void layoutContent();

    QPlainTextEdit *m_inputtext;
    QLabel *m_placeholder;
    QWidget *m_separator;
    int m_height = 44;
    int m_tag = 0;
    bool m_linkTapped = false;
};
