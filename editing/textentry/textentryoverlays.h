#pragma once

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>

class QPlainTextEdit;

// What a text entry lays over the bottom of its text: the caption that
// names the field for a moment (faded in, then out), and in the editor's
// quick mode the calendar button (bottom left, in the calendar's colour)
// and the to-detail button (bottom right). They keep their corners when the
// text resizes. Texts are plain text. Main thread only.
class TextEntryOverlays : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCalendarButtonTag = 5632;
    static constexpr double kCaptionInSeconds = 0.7;
    static constexpr double kCaptionOutSeconds = 2.0;
    static constexpr double kDetailInSeconds = 0.3;
    static constexpr double kCalendarInSeconds = 0.4;
    static constexpr double kCalendarOutSeconds = 0.3;
    // The buttons' own see-through, over which they fade in: enough of the
    // text shows through, and their white titles stay readable.
    static constexpr double kButtonOpacity = 0.85;
    static constexpr int kBottomBand = 40;
    static constexpr int kButtonHeight = 30;

    explicit TextEntryOverlays(QPlainTextEdit *textView);

    // The caption, faded in and out; whenGone runs after the fade-out, when
    // the caption has been removed.
    void showCaption(const QString &text, std::function<void()> whenGone);
    QLabel *caption() const { return m_caption; }

    // The to-detail button, faded in; clicks go to onTap.
    QPushButton *addToDetailButton(const QString &title, std::function<void()> onTap);
    QPushButton *toDetailButton() const { return m_toDetail; }

    // The calendar button: an earlier one fades out and goes; a new one with
    // the calendar's title and colour fades in. Clicks go to onTap.
    QPushButton *replaceCalendarButton(const QString &title, const QColor &color, std::function<void()> onTap);
    // The earlier one fades out and goes; no new one.
    void removeCalendarButton();
    QPushButton *calendarButton() const { return m_calendar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *makeButton(const QString &title, const QColor &background, std::function<void()> onTap);
    void place();

    QPointer<QPlainTextEdit> m_textView;
    QPointer<QLabel> m_caption;
    QPointer<QPushButton> m_toDetail;
    QPointer<QPushButton> m_calendar;
};
