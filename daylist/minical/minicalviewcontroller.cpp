/*
 * Builds the mini calendar's widgets once: a dimming layer over the whole view and a base panel.
 * The panel holds the top image, seven weekday labels and a fixed 8 by 7 grid of day buttons, of
 * which only the first numberOfWeeks rows are shown. refreshBtns redraws every shown day from the
 * clock and the style, and it tags each button with its offset plus kTagBase so taps and mark
 * updates can find it. Marks are kept in a hash by date. A timer started on show and stopped on
 * hide redraws the grid when the date passes, then asks the host to recount.
 */
#include "daylist/minical/minicalviewcontroller.h"

#include "daylist/minical/minicaldaybutton.h"
#include "daylist/minical/minicalhost.h"
#include "daylist/minical/minicaltext.h"

#include "core/dates/dateutil.h"
#include "core/dates/minicalrange.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "toolkit/animation/animationclocktimer.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/stylemanager.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Layout in points.
constexpr int kCell = 45;     // a day, square
constexpr int kGap = 1;       // between days
constexpr int kInset = 4;     // around the grid
constexpr int kTopHeight = 30;
constexpr int kHeaderHeight = 20;
constexpr int kTopY = 43;     // below the top bar
// The width is seven 45-point cells, six 1-point gaps and a 4-point inset on each side: 8 + 315 +
// 6 = 329.
constexpr int kBaseWidth = 2 * kInset + MiniCalViewController::kDaysPerWeek * kCell
    + (MiniCalViewController::kDaysPerWeek - 1) * kGap;

constexpr qreal kFirstOfMonthFadeSeconds = 0.9;
// The longest wait between two looks at the date while the grid is shown.
constexpr int kDayWatchMs = 60 * 1000;

QColor rgb(qreal r, qreal g, qreal b)
{
    return QColor::fromRgbF(r, g, b);
}

const QColor kRed = rgb(0.85, 0, 0);
const QColor kGrey = rgb(0.49, 0.49, 0.49);
const QColor kBlue = rgb(0.14, 0.29, 0.6);
const QColor kHolidayOnHighlight = rgb(1.0, 0.7, 0.2);
const QColor kSaturdayOnHighlight = rgb(0.6, 0.8, 1.0);
const QColor kHeaderText = rgb(0.3, 0.3, 0.3);

} // namespace

// The skin's top image of the grid, stretched over its width.
class MiniCalViewController::TopImage : public QWidget
{
public:
    using QWidget::QWidget;

    void setImage(const SkinImage &image)
    {
        m_image = image;
        update();
    }
    const SkinImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_image.paint(p, QRectF(rect()));
    }

private:
    SkinImage m_image;
};

// Dims what lies behind the grid; a tap on it closes the grid.
class MiniCalViewController::DimmingView : public QWidget
{
public:
    DimmingView(MiniCalViewController *owner, QWidget *parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The grid closes only on a left-button release that is still inside the layer, so a press
        // dragged off and released elsewhere does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_owner->tapClose();
    }
    // Accepting the press makes Qt send the matching release to this widget instead of passing the
    // press to the widgets behind.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    MiniCalViewController *m_owner;
};

MiniCalViewController::MiniCalViewController(QWidget *parent) : QWidget(parent)
{
    // The dimming layer is created first so that it stacks below the base panel, which is added
    // after it.
    m_backBlackView = new DimmingView(this, this);
    m_calBaseView = new QWidget(this);
    // The panel fills with the palette's Window colour set below, and that colour shows through
    // the 1-point gaps between cells.
    m_calBaseView->setAutoFillBackground(true);
    QPalette basePalette = m_calBaseView->palette();
    basePalette.setColor(QPalette::Window, rgb(0.93, 0.93, 0.92));
    m_calBaseView->setPalette(basePalette);

    m_calTop = new TopImage(m_calBaseView);
    m_calTop->setGeometry(0, 0, kBaseWidth, kTopHeight);

    for (int column = 0; column < kDaysPerWeek; ++column) {
        auto *label = new QLabel(m_calBaseView);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(11);
        font.setBold(true);
        label->setFont(font);
        MiniCalText::setColor(label, kHeaderText);
        // Column x is 4 + column × 46. For example, column 6 starts at 280 and ends at 325,
        // leaving the 4-point inset up to 329.
        label->setGeometry(kInset + column * (kCell + kGap), kTopHeight, kCell, kHeaderHeight);
        m_weekdayLabels[size_t(column)] = label;
    }
    for (int week = 0; week < kWeeks; ++week) {
        for (int column = 0; column < kDaysPerWeek; ++column) {
            auto *button = new MiniCalDayButton(m_calBaseView);
            // Row y starts below the 30-point top and the 20-point header, so week 7 starts at 50
            // + 7 × 46 = 372.
            button->setGeometry(kInset + column * (kCell + kGap), kTopHeight + kHeaderHeight + week * (kCell + kGap),
                                kCell, kCell);
            // The handler captures the button pointer, so a tap reads the tag the button holds at
            // tap time, after any redraw.
            connect(button, &QAbstractButton::clicked, this, [this, button] { tapOpen(button); });
            m_buttons[size_t(week * kDaysPerWeek + column)] = button;
        }
    }

    m_dayWatch = new AnimationClockTimer(this);
    // On each timeout the date is checked first, and then the next wait is set from the current
    // time, so the checks continue until hideEvent stops the timer.
    connect(m_dayWatch, &AnimationClockTimer::timeout, this, [this] {
        checkDayChange();
        watchForNextDay();
    });

    // This sizes the panel for the week count known at construction; refreshBtns sizes it again on
    // every redraw.
    layOutBase(MiniCalRange::numberOfWeeks());
}

MiniCalViewController::~MiniCalViewController() = default;

QWidget *MiniCalViewController::ivCaltop() const
{
    return m_calTop;
}

// --- Drawing -------------------------------------------------------------------

void MiniCalViewController::refreshBtns()
{
    StyleManager &style = StyleManager::sharedManager();
    SkinImage top;
    // The flat skin has its own top image; either name is looked up in the shared image store.
    top.name = style.isFlatMode() ? QStringLiteral("FLAT_cal_top.png") : QStringLiteral("cal_top.png");
    top.image = ImageStore::sharedInstance().imageNamed(top.name);
    m_calTop->setImage(top);
    // "M/d" on the first cell and on every 1st, the day number elsewhere.
    const QString monthDay = QStringLiteral("M/d");
    const QString day = QStringLiteral("d");
    // start is the first cell's offset from today, and cell (week, column) is start + week × 7 +
    // column. For example, start -3 makes week 1, column 2 the offset 6.
    const int start = MiniCalRange::getStartWeekOffset();
    const int weeks = MiniCalRange::numberOfWeeks();
    for (int week = 0; week < kWeeks; ++week) {
        for (int column = 0; column < kDaysPerWeek; ++column) {
            MiniCalDayButton *button = bnt(week, column);
            // Rows beyond the current week count are hidden, which also keeps their stale tags out
            // of buttonWithTag.
            if (week >= weeks) {
                button->hide();
                continue;
            }
            const bool firstCell = week == 0 && column == 0;
            // format1 is always "M/d". The first cell gets it as format2 too, so it shows month
            // and day. Because both formats then match, setBtnText gives that cell no
            // first-of-month highlight.
            setBtnText(button, start + week * kDaysPerWeek + column, monthDay, firstCell ? monthDay : day);
        }
    }
    refreshWeekdayHeader();
    layOutBase(weeks);
    // Recording the date the grid was drawn for lets checkDayChange tell when midnight has passed.
    m_drawnDay = Clock::now().date();
}

void MiniCalViewController::refreshWeekdayHeader()
{
    static const char *const fromSunday[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static const char *const fromMonday[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
    // The column order follows the week-start setting. Each label is translated through L and set
    // to the header colour before the weekend columns are recoloured.
    const bool sundayFirst = MiniCalRange::weeksFromSunday();
    for (int column = 0; column < kDaysPerWeek; ++column) {
        QLabel *label = lblW(column);
        label->setText(L(QString::fromLatin1(sundayFirst ? fromSunday[column] : fromMonday[column])));
        MiniCalText::setColor(label, kHeaderText);
    }
    // The weekend is coloured in every language.
    MiniCalText::setColor(lblW(0), sundayFirst ? kRed : kGrey);
    // Sunday ends up red and Saturday blue in both orders: Sunday-first puts them in columns 0 and
    // 6, and Monday-first puts them in columns 6 and 5. The remaining recoloured column (Friday or
    // Monday) gets grey.
    MiniCalText::setColor(lblW(5), sundayFirst ? kGrey : kBlue);
    MiniCalText::setColor(lblW(6), sundayFirst ? kBlue : kRed);
}

void MiniCalViewController::setBtnText(MiniCalDayButton *button, int dayOffset, const QString &format1,
                                       const QString &format2)
{
    button->show();
    // Today's tag is 100, and a cell three days back carries 97.
    button->setTag(dayOffset + kTagBase);
    const QDateTime date = DateUtil().dateByAddingDay(Clock::now(), dayOffset);
    const QLocale locale;
    // The highlight is cleared on every redraw, so a cell whose date is no longer the 1st loses
    // it.
    button->removeFirstOfMonthHighlight();
    // The 1st is known by its day number: a locale's digits may not be "1".
    if (date.date().day() == 1 && format2 != format1) {
        button->setTitle(locale.toString(date.date(), format1));
        button->showFirstOfMonthHighlight(kFirstOfMonthFadeSeconds);
    } else {
        button->setTitle(locale.toString(date.date(), format2));
    }
    StyleManager &style = StyleManager::sharedManager();
    button->setTitleFont(style.minical_cell_font().font());

    QColor title = MiniCalText::kDefaultColor;
    SkinImage background = style.minical_cell_day();
    bool onHighlight = false;
    // Today takes precedence when it is also the shown list's day. Both cases use a highlight
    // background and a white title.
    if (dayOffset == 0) {
        background = style.minical_cell_today();
        onHighlight = true;
    } else if (shownListDayOffset() == dayOffset) {
        background = style.minical_cell_select();
        onHighlight = true;
    }
    if (onHighlight)
        title = Qt::white;
    // Holiday and Saturday colours apply only in a Japanese interface. On a highlighted cell,
    // lighter orange and blue replace red and blue, and Ordinary days keep white or the default
    // colour.
    if (CommonLangTools::isJa()) {
        switch (m_utilholyday.isHolydayWithDate(date)) {
        case UtilHolyday::Holiday:
            title = onHighlight ? kHolidayOnHighlight : kRed;
            break;
        case UtilHolyday::Saturday:
            title = onHighlight ? kSaturdayOnHighlight : kBlue;
            break;
        case UtilHolyday::Ordinary:
            break;
        }
    }
    button->setTitleColor(title);
    button->setBackgroundImage(background);

    // The mark stays readable on the dark highlight.
    button->setMarkColor(onHighlight ? QColor(Qt::white) : MiniCalText::kDefaultColor);
    QLabel *mark = button->markLabel();
    // The mark comes from the date-keyed cache, so a day keeps its mark across redraws and
    // midnight without a recount.
    if (const auto cached = m_dotChace.constFind(date.date()); cached != m_dotChace.cend())
        mark->setText(*cached);
}

std::optional<int> MiniCalViewController::shownListDayOffset() const
{
    // Without a host no list day is known, and only today gets a highlight.
    if (!m_host)
        return std::nullopt;
    // An open modal list is the list in front; the selected tab is behind it.
    if (const auto modal = m_host->modalListDayOffset())
        return modal;
    return m_host->currentListDayOffset();
}

void MiniCalViewController::layOutBase(int weeks)
{
    // The panel height is 30 top + 20 header + weeks × 46, minus the last gap, plus the 4-point
    // inset. Six weeks give 30 + 20 + 276 - 1 + 4 = 329.
    const int height = kTopHeight + kHeaderHeight + weeks * (kCell + kGap) - kGap + kInset;
    // The panel is centred horizontally and pinned to x 0 when the view is narrower than the
    // panel.
    const int x = std::max(0, (width() - kBaseWidth) / 2);
    // A y above 0 that the host has already set is kept; otherwise the panel starts at 43, below
    // the top bar.
    m_calBaseView->setGeometry(x, m_calBaseView->y() > 0 ? m_calBaseView->y() : kTopY, kBaseWidth, height);
    m_calTop->setGeometry(0, 0, kBaseWidth, kTopHeight);
}

void MiniCalViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The dimming layer always covers the whole view, while the panel is re-centred and keeps its
    // y.
    m_backBlackView->setGeometry(rect());
    m_calBaseView->move(std::max(0, (width() - kBaseWidth) / 2), m_calBaseView->y());
}

// --- Marks ---------------------------------------------------------------------------

QString MiniCalViewController::markText(int cnt, int uncompCnt)
{
    // A day with no events gets an empty mark. Otherwise the filled symbol shows while any event
    // is unticked: (3, 1) gives the filled symbol and (3, 0) the hollow one.
    if (cnt == 0)
        return QString();
    return uncompCnt != 0 ? QStringLiteral("◉") : QStringLiteral("○");
}

QDate MiniCalViewController::dayOf(int dayOffset) const
{
    return DateUtil().dateByAddingDay(Clock::now(), dayOffset).date();
}

void MiniCalViewController::setDotsWithOffset(int dayOffset, int cnt, int uncompCnt)
{
    const QString mark = markText(cnt, uncompCnt);
    // Only a shown button carries the day's tag. The mark is cached by date either way, so a
    // hidden or closed day gets it on its next draw.
    if (MiniCalDayButton *button = buttonWithTag(dayOffset + kTagBase))
        button->markLabel()->setText(mark);
    m_dotChace.insert(dayOf(dayOffset), mark);
}

std::optional<QString> MiniCalViewController::cachedMark(int dayOffset) const
{
    // The date is today plus the offset, so after midnight the same offset points to a different
    // cached day.
    const auto found = m_dotChace.constFind(dayOf(dayOffset));
    if (found == m_dotChace.cend())
        return std::nullopt;
    return *found;
}

MiniCalDayButton *MiniCalViewController::buttonWithTag(int tag) const
{
    // This scans all 56 buttons in grid order and returns the first shown one with the tag.
    for (MiniCalDayButton *button : m_buttons) {
        if (button->tag() == tag && !button->isHidden())
            return button;
    }
    return nullptr;
}

void MiniCalViewController::allBtnsSetAlpha(qreal alpha)
{
    for (MiniCalDayButton *button : m_buttons) {
        // Only the title and the mark change opacity; the cell background stays as drawn.
        ViewLayer::of(button->titleLabel())->setOpacity(alpha);
        ViewLayer::of(button->markLabel())->setOpacity(alpha);
    }
}

void MiniCalViewController::allBtnsAnimateAlpha(qreal alpha, qreal seconds)
{
    for (MiniCalDayButton *button : m_buttons) {
        ViewAnimation(button->titleLabel()).step(seconds).opacity(alpha).start(QStringLiteral("alpha"));
        ViewAnimation(button->markLabel()).step(seconds).opacity(alpha).start(QStringLiteral("alpha"));
    }
}

// --- Taps ----------------------------------------------------------------------------

void MiniCalViewController::tapOpen(MiniCalDayButton *sender)
{
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_OPENVIEW);
    // The list opens before the calendar closes; without a host or a sender, only the sound plays.
    if (m_host && sender)
        m_host->openListViewTargetdateOffset(sender->tag() - kTagBase);
    tapClose();
}

void MiniCalViewController::tapClose()
{
    if (m_host)
        m_host->closeMinical();
}

// --- Across midnight ----------------------------------------------------------------------

void MiniCalViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing redraws from the current clock, settings and style before it starts the
    // midnight watch.
    refreshBtns();
    watchForNextDay();
}

void MiniCalViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // No date checks run while the grid is hidden, because the next showEvent redraws it anyway.
    m_dayWatch->stop();
}

void MiniCalViewController::watchForNextDay()
{
    const QDateTime now = Clock::now();
    // The wait is the time to the next local midnight plus 1 ms, clamped between 1 ms and 60 s. At
    // 23:59:30 it waits 30 001 ms; at noon it waits only 60 000 ms.
    const qint64 untilMidnight = now.msecsTo(now.date().addDays(1).startOfDay());
    // Looked at again at least every minute: a timer counts elapsed time,
    // which a suspended machine or a set clock leaves behind the date.
    m_dayWatch->start(int(std::clamp<qint64>(untilMidnight + 1, 1, kDayWatchMs)));
}

void MiniCalViewController::checkDayChange()
{
    // The grid is redrawn only while it is visible and its date differs from the one last drawn,
    // so the minute-long wake-ups during the day return here.
    if (!isVisible() || Clock::now().date() == m_drawnDay)
        return;
    // Today, the first cell and every offset moved: draw the new days, and
    // count those that were never counted.
    refreshBtns();
    if (m_host)
        m_host->refreshMiniCalDot();
}
