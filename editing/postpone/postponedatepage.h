#pragma once

#include <QWidget>

class DatePicker;
class SkinButton;
class ImageView;
class TextLabel;

// The date page of the postpone menu, as large as the menu: a dimming
// backdrop and a panel with a date picker and a done button. It rises from
// below and fades in, then the backdrop darkens; it leaves the same way back.
class PostponeDatePage : public QWidget
{
public:
    static constexpr QSize kPanelSize{300, 196};
    static constexpr double kRiseSeconds = 0.5;
    static constexpr double kDimSeconds = 0.3;
    static constexpr double kUndimSeconds = 0.2;
    static constexpr qreal kDimmed = 0.99;

    explicit PostponeDatePage(QWidget *parent = nullptr);

    void applySkin();
    void placePanel(const QPoint &topLeft);

    DatePicker *picker() const { return m_picker; }
    SkinButton *doneButton() const { return m_done; }
    // trdView_back: the dimming backdrop.
    ImageView *backdrop() const { return m_backdrop; }

    void rise();
    void sink();

private:
    ImageView *m_backdrop;
    QWidget *m_panel;
    ImageView *m_panelBack;
    TextLabel *m_heading;
    DatePicker *m_picker;
    SkinButton *m_done;
};
