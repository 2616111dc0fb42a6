#include "shell/hosts/standinscreens.h"

#include "core/calendar/calendarcolorutil.h"
#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "toolkit/navigation/navigationstack.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double kReloadDelaySeconds = 0.1;

} // namespace

// --- Editor ------------------------------------------------------------------------------

EventEditorStandIn::EventEditorStandIn(NavigationStack &navigation, std::function<void()> reloadLists,
                                       QWidget *parent)
    : QWidget(parent), m_navigation(&navigation), m_reloadLists(std::move(reloadLists)),
      m_titleField(new QLineEdit(this)), m_start(new QDateTimeEdit(this)), m_end(new QDateTimeEdit(this)),
      m_star(new QCheckBox(this)), m_save(new QPushButton(L(QStringLiteral("SAVE")), this)),
      m_cancel(new QPushButton(L(QStringLiteral("CANCEL")), this))
{
    setAutoFillBackground(true);
    setWindowTitle(L(QStringLiteral("EDIT")));
    for (QDateTimeEdit *field : {m_start, m_end})
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    m_star->setText(QStringLiteral("★"));
    auto *form = new QFormLayout;
    form->addRow(m_titleField);
    form->addRow(m_start);
    form->addRow(m_end);
    form->addRow(m_star);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_save, &QPushButton::clicked, this, [this] { saveSpan(EventSpan::ThisEvent); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeView(); });
    connect(m_titleField, &QLineEdit::returnPressed, this, [this] {
        if (m_quick) {
            if (m_titleField->text().trimmed().isEmpty())
                closeView();
            else
                saveSpan(EventSpan::ThisEvent);
        }
    });
}

void EventEditorStandIn::setTargetEvent(const CalendarEvent &event)
{
    m_event = event;
    m_titleField->setText(event.title());
    // An all-day event has days and no times.
    const QString format = event.isAllDay() ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm");
    for (QDateTimeEdit *field : {m_start, m_end})
        field->setDisplayFormat(format);
    m_start->setDateTime(event.startDate());
    m_end->setDateTime(event.endDate());
}

void EventEditorStandIn::setStar(bool star)
{
    m_star->setChecked(star);
}

void EventEditorStandIn::saveSpan(EventSpan span)
{
    const auto manager = EventManager::sharedManager();
    CalendarEvent event = m_event;
    event.setTitle(m_titleField->text());
    QDateTime start = m_start->dateTime();
    QDateTime end = m_end->dateTime();
    if (end < start)
        end = start;
    event.setStartDate(start);
    event.setEndDate(end);
    // The wrapper tells the user of a refused save or commit itself.
    if (manager->eventSave(event, span) && manager->commitEvent()) {
        if (m_star->isChecked())
            manager->setStarWithEvent(event);
        else
            manager->removeStarWithEvent(event);
        if (m_returnTrip.saved)
            m_returnTrip.saved();
    }
    reloadLater();
    closeView();
}

void EventEditorStandIn::reloadLater()
{
    if (m_reloadLists)
        performBlock(m_reloadLists, kReloadDelaySeconds);
}

void EventEditorStandIn::closeView()
{
    if (m_returnTrip.closed)
        std::exchange(m_returnTrip.closed, {})();
    if (!m_navigation)
        return;
    if (m_navigation->presentedScreen() == this)
        m_navigation->dismiss(true);
    else if (m_navigation->topScreen() == this)
        m_navigation->pop(true);
    reloadLater();
}
