#include "toolkit/controls/datepicker.h"

#include "core/dates/commondateformtools.h"
#include "core/foundation/commonlangtools.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QTimeEdit>

namespace {

constexpr int kFieldHeight = 40;
constexpr int kFieldPixelSize = 17;
// Narrower than both fields need at full size, the texts get smaller, to this.
constexpr int kSmallestFieldPixelSize = 12;
constexpr int kMargin = 8;
constexpr int kSpacing = 6;

bool isValidInterval(int minutes)
{
    return minutes >= 1 && minutes <= 30 && 60 % minutes == 0;
}

} // namespace

// The time field: its minute section steps by the interval and keeps to the
// minutes a wheel of that interval shows, within the hour; a click picks the
// part under it, so that typed digits replace it instead of being refused
// beside it.
class DatePickerTimeField : public QTimeEdit
{
public:
    explicit DatePickerTimeField(QWidget *parent) : QTimeEdit(parent) { lineEdit()->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once the click has placed the cursor in a part.
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
            QPointer<DatePickerTimeField> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (self && self->hasFocus())
                        self->setSelectedSection(self->currentSection());
                },
                Qt::QueuedConnection);
        }
        return QTimeEdit::eventFilter(watched, event);
    }

    void setMinuteInterval(int minutes) { m_interval = minutes; }

    void stepBy(int steps) override
    {
        if (currentSection() != MinuteSection || m_interval <= 1) {
            QTimeEdit::stepBy(steps);
            return;
        }
        const QTime now = time();
        // From a minute between two offered ones, the first step lands on
        // the next offered minute in its direction.
        int slot = now.minute() / m_interval;
        if (steps < 0 && now.minute() % m_interval != 0)
            ++slot;
        const int offered = 60 / m_interval;
        const int minute = (((slot + steps) % offered + offered) % offered) * m_interval;
        setTime(QTime(now.hour(), minute));
    }

protected:
    StepEnabled stepEnabled() const override
    {
        if (currentSection() == MinuteSection)
            return StepUpEnabled | StepDownEnabled;
        return QTimeEdit::stepEnabled();
    }

private:
    int m_interval = 1;
};

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent), m_interval(configuredMinuteInterval()), m_day(new QDateEdit(this)),
      m_time(new DatePickerTimeField(this))
{
    m_time->setMinuteInterval(m_interval);
    setAutoFillBackground(true);
    const QLocale locale;
    const bool ja = locale.language() == QLocale::Japanese;
    m_day->setCalendarPopup(true);
    m_day->setLocale(locale);
    m_day->setDisplayFormat(ja ? QStringLiteral("yyyy/MM/dd (ddd)") : QStringLiteral("ddd, MMM d, yyyy"));
    m_time->setLocale(CommonLangTools::regionLocale());
    m_time->setDisplayFormat(CommonDateFormTools::eventTimePattern());
    m_time->setWrapping(true);
    m_time->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    for (QAbstractSpinBox *field : fields()) {
        field->setMinimumHeight(kFieldHeight);
        // The picker is read as a whole: its fields never spill a typed half date.
        field->setKeyboardTracking(false);
    }
    setFieldPixelSize(kFieldPixelSize);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    layout->addWidget(m_day, 1);
    layout->addWidget(m_time);
    connect(m_day, &QDateEdit::dateChanged, this, &DatePicker::dayEdited);
    connect(m_time, &QTimeEdit::timeChanged, this, &DatePicker::timeEdited);
    setDate(QDateTime::currentDateTime());
}

DatePicker::~DatePicker()
{
    // The focused field interprets its text as it goes, after this object.
    m_day->disconnect(this);
    m_time->disconnect(this);
}

int DatePicker::configuredMinuteInterval()
{
    const qint64 minutes =
        UserDefManager::sharedManager()->getIntResultValueForKey(SettingsKeys::USERDEF_SETTINGS_DATEPICKER_UNIT);
    return isValidInterval(int(minutes)) ? int(minutes) : 1;
}

void DatePicker::setDatePickerMode(Mode mode)
{
    m_mode = mode;
    m_day->setVisible(mode != Mode::Time);
    m_time->setVisible(mode != Mode::Date);
    fitFields();
}

QList<QAbstractSpinBox *> DatePicker::fields() const
{
    return {m_day, m_time};
}

void DatePicker::setFieldPixelSize(int pixelSize)
{
    for (QAbstractSpinBox *field : fields()) {
        QFont font = field->font();
        font.setPixelSize(pixelSize);
        field->setFont(font);
    }
}

void DatePicker::fitFields()
{
    // The largest texts whose fields stand side by side whole (the widest
    // day and time a field can show decide its size).
    const int room = width() - 2 * kMargin;
    for (int pixelSize = kFieldPixelSize; pixelSize >= kSmallestFieldPixelSize; --pixelSize) {
        setFieldPixelSize(pixelSize);
        int needed = 0;
        for (QAbstractSpinBox *field : fields()) {
            if (!field->isHidden())
                needed += field->sizeHint().width() + (needed > 0 ? kSpacing : 0);
        }
        if (needed <= room)
            return;
    }
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFields();
}

void DatePicker::setMinuteInterval(int minutes)
{
    m_interval = isValidInterval(minutes) ? minutes : 1;
    m_time->setMinuteInterval(m_interval);
}

void DatePicker::setDate(const QDateTime &date)
{
    m_date = date.toLocalTime();
    showDate();
}

QDateTime DatePicker::date()
{
    takeTypedInput();
    return m_date;
}

void DatePicker::takeTypedInput()
{
    for (QAbstractSpinBox *field : fields()) {
        if (field->isVisibleTo(this))
            field->interpretText();
    }
}

void DatePicker::setMinimumDate(const QDateTime &date)
{
    m_minimum = date.isValid() ? date.toLocalTime() : QDateTime();
}

void DatePicker::setBackgroundColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

void DatePicker::showDate()
{
    m_showing = true;
    m_day->setDate(m_date.date());
    m_time->setTime(m_date.time());
    m_showing = false;
}

void DatePicker::dayEdited(const QDate &day)
{
    if (m_showing || !day.isValid() || day == m_date.date())
        return;
    turnedTo(QDateTime(day, m_date.time()));
}

void DatePicker::timeEdited(const QTime &time)
{
    if (m_showing || !time.isValid())
        return;
    const QTime shown(m_date.time().hour(), m_date.time().minute());
    if (time == shown)
        return;
    turnedTo(QDateTime(m_date.date(), QTime(time.hour(), time.minute())));
}

void DatePicker::turnedTo(const QDateTime &date)
{
    const QDateTime before = m_date;
    m_date = date;
    if (m_minimum.isValid() && m_date < m_minimum) {
        m_date = m_minimum;
        showDate();
    }
    if (m_date != before)
        emit dateChanged(m_date);
}

QTimeEdit *DatePicker::timeField() const
{
    return m_time;
}
