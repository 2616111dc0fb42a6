#pragma once

#include "core/store/eventcalendar.h"
#include "toolkit/controls/viewcontroller.h"

class CalendarColorMark;
class ColoPickerViewController;
class QLabel;
class QPushButton;

// The colour screen of one calendar: a sample of its display colour, the
// colour field, a reset button and, in Japanese, a note. A pick shows in the
// sample and is stored when the screen goes (also when the application goes
// to the background or quits meanwhile); reset removes the calendar's colour
// at once and forgets the pick. Main thread only.
class SettingCalColorViewController : public ViewController
{
    Q_OBJECT
public:
    explicit SettingCalColorViewController(QWidget *parent = nullptr);
    ~SettingCalColorViewController() override;

    // The calendar; set before the screen is shown.
    void setCal(const EventCalendar &calendar) { m_cal = calendar; }
    EventCalendar cal() const { return m_cal; }

    void tapReset();

    ColoPickerViewController *colorPickerController() const { return m_colorPickerController; }
    CalendarColorMark *sampleColorView() const { return m_sampleColorView; }
    QPushButton *btnReset() const { return m_btnReset; }
    QLabel *lblCaution() const { return m_lblCaution; }
    // The calendar's title above the sample, so that the user sees whose colour this is.
    QLabel *lblName() const { return m_lblName; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear() override;

private:
    // Stores the pick, when there is one.
    void storeChoicedColor();

    EventCalendar m_cal;
    ColoPickerViewController *m_colorPickerController;
    QLabel *m_lblName;
    CalendarColorMark *m_sampleColorView;
    QPushButton *m_btnReset;
    QLabel *m_lblCaution;
};
