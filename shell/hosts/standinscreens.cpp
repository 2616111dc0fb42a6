#include "shell/hosts/standinscreens.h"

#include "core/calendar/calendarcolorutil.h"
#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "toolkit/navigation/navigationstack.h"

#include <QCheckBox>
#include <QEvent>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double kReloadDelaySeconds = 0.1;

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- Postpone menu ---------------------------------------------------------------------

EventMoveMenuStandIn::EventMoveMenuStandIn(Host host) : m_host(std::move(host))
{
    build();
}

EventMoveMenuStandIn::~EventMoveMenuStandIn()
{
    delete m_view.data();
}

void EventMoveMenuStandIn::build()
{
    auto *view = new QWidget;
    view->resize(375, 667);
    m_back = new QPushButton(view);
    m_back->setFlat(true);
    m_back->setStyleSheet(QStringLiteral("background: black; border: none;"));
    QObject::connect(m_back, &QPushButton::clicked, view, [this] { tapCancel(); });

    auto *panel = new QWidget(view);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(panel);
    m_title = plainLabel(panel);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_copyLabel = plainLabel(panel);
    m_close = new QPushButton(L(QStringLiteral("CANCEL")), panel);
    QObject::connect(m_close, &QPushButton::clicked, view, [this] { tapCancel(); });
    layout->addWidget(m_title);
    layout->addWidget(m_copyLabel);
    layout->addWidget(m_close);

    // The backdrop fills the view, the panel sits in its middle.
    class Layouter : public QObject
    {
    public:
        Layouter(QWidget *view, QWidget *back, QWidget *panel) : QObject(view), m_back(back), m_panel(panel)
        {
            view->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                auto *view = static_cast<QWidget *>(watched);
                m_back->setGeometry(view->rect());
                const int width = std::min(view->width() - 40, 320);
                m_panel->setGeometry((view->width() - width) / 2, view->height() / 3, width,
                                     m_panel->sizeHint().height());
                m_panel->raise();
            }
            return false;
        }

    private:
        QWidget *m_back;
        QWidget *m_panel;
    };
    new Layouter(view, m_back, panel);
    m_view = view;
}

QWidget *EventMoveMenuStandIn::view()
{
    if (!m_view)
        build();
    return m_view;
}

QWidget *EventMoveMenuStandIn::btnBack()
{
    view();
    return m_back;
}

void EventMoveMenuStandIn::refreshDisplay()
{
    view();
    const CalendarEvent event = EventManager::sharedManager()->selectedEvent();
    m_title->setText(event.isNull() ? m_event.title() : event.title());
}

void EventMoveMenuStandIn::refleshCopyCheck()
{
    view();
    m_copyLabel->setText(m_copy ? QStringLiteral("COPY") : QString());
}

void EventMoveMenuStandIn::tapCancel()
{
    if (m_view && m_view->parentWidget()) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
    if (m_host.setShown)
        m_host.setShown(false);
    if (m_host.autoWaitView)
        m_host.autoWaitView();
}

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
