#pragma once

#include <QDateTime>
#include <QWidget>

class DatePickerTimeField;
class QAbstractSpinBox;
class QDateEdit;
class QTimeEdit;

// A date picker as the screens ask for one: the day on a field with a
// calendar pop-up, the time on a spin field whose arrows, keys and mouse wheel
// step the hour, and the minute by the minute interval (as a wheel that
// shows only those minutes). A click on a part of the time picks it, so that
// digits typed next replace it; a typed time is taken when Enter is pressed,
// when the field loses the focus, or when the date is read. The time reads
// as the event rows beside the picker do (CommonDateFormTools::
// eventTimePattern()); where the picker is too narrow for both fields at
// their full size, their texts get smaller, never cut. The date is in the
// system time zone and shown in the current locale. A date set in code is kept as it is, seconds too, until
// the user changes a field. Main thread only.
class DatePicker : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Date, Time, DateAndTime };

    explicit DatePicker(QWidget *parent = nullptr);
    // A time still being typed is dropped, not reported.
    ~DatePicker() override;

    void setDatePickerMode(Mode mode);
    Mode datePickerMode() const { return m_mode; }

    // Minutes between the minutes the time field offers: a divisor of 60 up
    // to 30; any other value counts as 1. Starts as configuredMinuteInterval().
    void setMinuteInterval(int minutes);
    int minuteInterval() const { return m_interval; }
    // The interval the settings ask for (USERDEF_SETTINGS_DATEPICKER_UNIT).
    static int configuredMinuteInterval();

    void setDate(const QDateTime &date);
    // The date as the fields show it: what is still being typed into a field
    // is taken first (and reported by dateChanged, as a turn is).
    QDateTime date();
    // Takes what is still being typed into the fields.
    void takeTypedInput();

    // The earliest date the user can turn to: a turn below it stops there.
    // A date set in code is shown as it is. Invalid: none.
    void setMinimumDate(const QDateTime &date);
    QDateTime minimumDate() const { return m_minimum; }

    void setBackgroundColor(const QColor &color);

    QDateEdit *dayField() const { return m_day; }
    QTimeEdit *timeField() const;

signals:
    // The user changed the day or the time.
    void dateChanged(const QDateTime &date);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QAbstractSpinBox *> fields() const;
    void setFieldPixelSize(int pixelSize);
    // The texts as large as lets both fields stand whole side by side.
    void fitFields();

    void showDate();
    void dayEdited(const QDate &day);
    void timeEdited(const QTime &time);
    // A turn to date, kept above the minimum.
    void turnedTo(const QDateTime &date);

    Mode m_mode = Mode::DateAndTime;
    int m_interval = 1;
    QDateTime m_date;
    QDateTime m_minimum;
    bool m_showing = false;
    QDateEdit *m_day;
    DatePickerTimeField *m_time;
};
