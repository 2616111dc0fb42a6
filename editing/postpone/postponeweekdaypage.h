#pragma once

#include <QList>
#include <QWidget>

#include <array>

class SkinButton;
class ImageView;
class TextLabel;

// The weekday page of the postpone menu, as large as the menu: a panel in
// the first page's place with the event's title, the seven weekday buttons
// (tags 1 Sunday to 7 Saturday), the button to the date page and the arrow
// back (tag 999, never faded). It slides in from the right and out again.
class PostponeWeekdayPage : public QWidget
{
public:
    static constexpr int kBackTag = 999;
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.2;

    explicit PostponeWeekdayPage(QWidget *parent = nullptr);

    void applySkin();
    void placePanel(const QPoint &topLeft);
    void setTitle(const QString &title);

    // Weekday 1 (Sunday) to 7 (Saturday).
    SkinButton *weekdayButton(int weekday) const { return m_weekdays[weekday - 1]; }
    SkinButton *btnCngDate() const { return m_changeDate; }
    SkinButton *btnMiniBack() const { return m_back; }
    ImageView *paperBack2() const { return m_paper; }
    TextLabel *titleLabel() const { return m_title; }
    QList<SkinButton *> buttons() const;

    // Every button at full opacity and enabled at once.
    void fadeButtonsIn();
    // Every button but except and the back arrow fades out and takes no taps.
    void fadeButtonsOut(SkinButton *except);

    // Slides in over the menu from its right edge; out to the right; parked
    // out of sight at once.
    void slideIn();
    void slideOut();
    void park();

private:
    ImageView *m_paper;
    TextLabel *m_title;
    std::array<SkinButton *, 7> m_weekdays{};
    SkinButton *m_changeDate;
    SkinButton *m_back;
    QWidget *m_panel;
};
