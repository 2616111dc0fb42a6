#pragma once

#include "editing/postpone/postponerules.h"

#include <QList>
#include <QWidget>

#include <array>

class SkinButton;
class ImageView;
class TextLabel;

// The first page of the postpone menu: the panel with the event's title,
// date and time, the copy-mode check box, the rows of move buttons (days,
// times, time bands), the link button or its ornament and the arrow to the
// weekday page. It shows what it is given; the menu decides and acts.
class PostponeFirstPage : public QWidget
{
public:
    static constexpr QSize kSize{300, 322};
    static constexpr double kFadeSeconds = 0.2;

    explicit PostponeFirstPage(QWidget *parent = nullptr);

    // Images, fonts and colours of the skin; mini: the small buttons of four a row.
    void applySkin(bool mini);
    void setEventTexts(const QString &title, const QString &date, const QString &time);
    // Rows, buttons, heading and link button as the rules have them.
    void showState(const PostponeFirstPageState &state, bool fourARow);
    // The check box and the caption's colour.
    void showCopyMode(bool on);
    void setCopyCaptionColor(const QColor &color);
    // Every move button at full opacity at once (their states come with showState()).
    void fadeButtonsIn();
    // otherBtnFadeout: every move button but except fades out and takes no taps.
    void fadeButtonsOut(SkinButton *except);

    SkinButton *button(PostponeRow row, int tag) const { return m_buttons[int(row)][tag - 1]; }
    // The twelve move buttons, row by row.
    QList<SkinButton *> moveButtons() const;
    QWidget *row(PostponeRow row) const { return m_rows[int(row)]; }

    TextLabel *lbltitle() const { return m_title; }
    TextLabel *lbldate() const { return m_date; }
    TextLabel *lblTime() const { return m_time; }
    TextLabel *lblBetu() const { return m_heading; }
    ImageView *imgIcon1() const { return m_icon; }
    ImageView *paperBack() const { return m_paper; }
    SkinButton *btnCopyTitle() const { return m_copyTitle; }
    SkinButton *btnCopyCheck() const { return m_copyCheck; }
    SkinButton *btnVrlLink() const { return m_link; }
    ImageView *imgFukiDmy() const { return m_ornament; }
    SkinButton *btnMiniFow() const { return m_forward; }

private:
    void placeTitle();
    void placeDateLine();

    ImageView *m_paper;
    ImageView *m_icon;
    TextLabel *m_title;
    TextLabel *m_date;
    TextLabel *m_time;
    TextLabel *m_heading;
    SkinButton *m_copyCheck;
    SkinButton *m_copyTitle;
    std::array<QWidget *, 3> m_rows{};
    std::array<std::array<SkinButton *, 4>, 3> m_buttons{};
    SkinButton *m_link;
    ImageView *m_ornament;
    SkinButton *m_forward;
};
