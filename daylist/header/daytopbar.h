#pragma once

#include <QWidget>

class SkinButton;
class ImageView;
class TextLabel;
struct DayHeaderTexts;

// The top bar of a day list: the day number, weekday and month of the day
// shown (a button over them opens the mini calendar), the show-ticked switch
// at the left and the add button at the right, dressed by the skin.
class DayTopBar : public QWidget
{
public:
    explicit DayTopBar(QWidget *parent = nullptr);

    // The room above the bar's content: the status bar's on a phone.
    static int headerBase();
    static int barHeight() { return headerBase() + 44; }

    TextLabel *lblDispDate() const { return m_lblDispDate; }
    TextLabel *lblDispDateWeek() const { return m_lblDispDateWeek; }
    TextLabel *lblDispDateYearMonth() const { return m_lblDispDateYearMonth; }
    SkinButton *btnTopMinicalOpen() const { return m_btnTopMinicalOpen; }
    SkinButton *btnKirikae() const { return m_btnKirikae; }
    SkinButton *btnAdd() const { return m_btnAdd; }
    ImageView *topImageView() const { return m_topImageView; }

    void setTexts(const DayHeaderTexts &texts);
    // The switch's images for showing (on) or hiding ticked events.
    void refleshBtnKirikae(bool showTicked);
    // The current skin's colours, images, fonts and frames.
    void resetStyle();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutBar();

    ImageView *m_topImageView;
    SkinButton *m_btnTopMinicalOpen;
    TextLabel *m_lblDispDate;
    TextLabel *m_lblDispDateWeek;
    TextLabel *m_lblDispDateYearMonth;
    SkinButton *m_btnKirikae;
    SkinButton *m_btnAdd;
};
