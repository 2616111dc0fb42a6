// The calendar store's contract on the in-memory fake of the core tests.

#include "tests/core/store/storecontract.h"
#include "tests/support/fakeeventstore.h"

namespace {

class FakeStoreHarness : public StoreHarness
{
public:
    FakeStoreHarness()
    {
        m_disk->addCalendar(EventCalendar(QStringLiteral("home"), QStringLiteral("Home"), true));
        m_disk->addCalendar(EventCalendar(QStringLiteral("work"), QStringLiteral("Work"), true));
        m_disk->addCalendar(EventCalendar(QStringLiteral("holidays"), QStringLiteral("Holidays"), false));
    }

    std::unique_ptr<EventStore> open() override { return std::make_unique<FakeEventStore>(m_disk); }

    void setWritable(const QString &calendarTitle, bool writable) override
    {
        for (const EventCalendar &calendar : m_disk->calendars()) {
            if (calendar.title() == calendarTitle)
                m_disk->setCalendarWritable(calendar.calendarIdentifier(), writable);
        }
    }

private:
    std::shared_ptr<FakeCalendarDisk> m_disk = std::make_shared<FakeCalendarDisk>();
};

} // namespace

PLOVIK_STORE_CONTRACT(FakeEventStore, [] { return std::unique_ptr<StoreHarness>(new FakeStoreHarness); });
