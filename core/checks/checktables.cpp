#include "core/checks/checktables.h"

#include <limits>
#include <utility>

namespace {
const QString kTick = QStringLiteral("*");
}

void CheckTables::writeLocked(const Change &change)
{
    KeyTable &table = tableLocked(change.table);
    bool altered = false;
    if (change.value.isNull()) {
        altered = table.remove(change.key) > 0;
    } else {
        const auto found = table.constFind(change.key);
        altered = found == table.constEnd() || found.value() != change.value;
        if (altered)
            table.insert(change.key, change.value);
    }
    if (altered)
        ++m_versions[size_t(change.table)];
    if (change.marksChanged)
        m_changed = true;
}

void CheckTables::applyLocked(const Change &change)
{
    writeLocked(change);
    m_unsaved.push_back(change);
}

void CheckTables::setCheck(const QString &key)
{
    if (key.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    applyLocked({Table::Checks, key, kTick});
}

void CheckTables::removeCheck(const QString &key)
{
    if (key.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    applyLocked({Table::Checks, key, QString()});
}

bool CheckTables::hasCheck(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_checks.contains(key);
}

void CheckTables::setStar(const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    applyLocked({Table::Stars, key, value});
}

void CheckTables::removeStar(const QString &key)
{
    setStar(key, QString());
}

QString CheckTables::starValue(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_stars.value(key);
}

bool CheckTables::hasStar(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_stars.contains(key);
}

bool CheckTables::moveStarCountingUp(const QString &oldKey, const QString &newKey)
{
    if (oldKey.isEmpty() || newKey.isEmpty())
        return false;
    std::lock_guard lock(m_mutex);
    const auto it = m_stars.constFind(oldKey);
    if (it == m_stars.constEnd())
        return false;
    const qint64 count = qint64(starTimes(it.value())) + 1;
    applyLocked({Table::Stars, oldKey, QString()});
    applyLocked({Table::Stars, newKey, QString::number(count)});
    return true;
}

QString CheckTables::Editor::starValue(const QString &key) const
{
    return m_tables.m_stars.value(key);
}

bool CheckTables::Editor::hasCheck(const QString &key) const
{
    return m_tables.m_checks.contains(key);
}

CheckTables::Entry CheckTables::Editor::write(const Entry &entry)
{
    const Table table = entry.star ? Table::Stars : Table::Checks;
    const Entry before{entry.star, entry.key, m_tables.tableLocked(table).value(entry.key)};
    if (!entry.key.isEmpty())
        m_tables.applyLocked({table, entry.key, entry.value});
    return before;
}

void CheckTables::edit(const std::function<void(Editor &)> &work)
{
    std::lock_guard lock(m_mutex);
    Editor editor(*this);
    work(editor);
}

QStringList CheckTables::starKeysBefore(const QString &dayText) const
{
    std::lock_guard lock(m_mutex);
    QStringList keys;
    // QMap is ordered by the same plain text comparison.
    for (auto it = m_stars.constBegin(); it != m_stars.constEnd() && it.key() < dayText; ++it)
        keys.append(it.key());
    return keys;
}

QStringList CheckTables::starKeysWithTimesAtLeast(int times) const
{
    std::lock_guard lock(m_mutex);
    QStringList keys;
    for (auto it = m_stars.constBegin(); it != m_stars.constEnd(); ++it) {
        if (starTimes(it.value()) >= times)
            keys.append(it.key());
    }
    return keys;
}

void CheckTables::removeKeysBefore(const QString &dayText)
{
    std::lock_guard lock(m_mutex);
    for (Table table : {Table::Checks, Table::Stars}) {
        const QStringList keys = [&] {
            QStringList old;
            const KeyTable &t = tableLocked(table);
            for (auto it = t.constBegin(); it != t.constEnd() && it.key() < dayText; ++it)
                old.append(it.key());
            return old;
        }();
        // Ageing is housekeeping: it alone never makes a save necessary.
        for (const QString &key : keys)
            applyLocked({table, key, QString(), false});
    }
}

void CheckTables::renameKeys(const std::function<QString(const QString &)> &rename)
{
    std::lock_guard lock(m_mutex);
    for (Table table : {Table::Checks, Table::Stars}) {
        const KeyTable before = tableLocked(table);
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            const QString renamed = rename(it.key());
            if (renamed == it.key() || renamed.isEmpty())
                continue;
            applyLocked({table, it.key(), QString()});
            applyLocked({table, renamed, it.value()});
        }
    }
}

void CheckTables::reset()
{
    std::lock_guard lock(m_mutex);
    for (Table table : {Table::Checks, Table::Stars}) {
        const QStringList keys = tableLocked(table).keys();
        for (const QString &key : keys)
            applyLocked({table, key, QString()});
    }
    m_changed = true;
}

KeyTable CheckTables::checks() const
{
    std::lock_guard lock(m_mutex);
    return m_checks;
}

KeyTable CheckTables::stars() const
{
    std::lock_guard lock(m_mutex);
    return m_stars;
}

bool CheckTables::isChanged() const
{
    std::lock_guard lock(m_mutex);
    return m_changed;
}

void CheckTables::setChanged(bool changed)
{
    std::lock_guard lock(m_mutex);
    m_changed = changed;
}

CheckTables::Snapshot CheckTables::snapshotLocked() const
{
    Snapshot snapshot;
    snapshot.checks = m_checks;
    snapshot.stars = m_stars;
    snapshot.versions = m_versions;
    for (Copy copy : {Copy::TicksFile, Copy::StarsFile, Copy::GroupTicks})
        snapshot.behind[size_t(copy)] = m_copied[size_t(copy)] != m_versions[size_t(tableOf(copy))];
    return snapshot;
}

CheckTables::Snapshot CheckTables::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return snapshotLocked();
}

void CheckTables::markCopied(Copy copy, const Snapshot &snapshot)
{
    std::lock_guard lock(m_mutex);
    m_copied[size_t(copy)] = snapshot.versions[size_t(tableOf(copy))];
}

CheckTables::Snapshot CheckTables::takeForSave()
{
    std::lock_guard lock(m_mutex);
    m_changed = false;
    m_inFlight = std::move(m_unsaved);
    m_unsaved.clear();
    return snapshotLocked();
}

void CheckTables::markSaveSucceeded()
{
    std::lock_guard lock(m_mutex);
    m_inFlight.clear();
    m_saveFailing = false;
}

bool CheckTables::markSaveFailed()
{
    std::lock_guard lock(m_mutex);
    m_inFlight.insert(m_inFlight.end(), m_unsaved.begin(), m_unsaved.end());
    m_unsaved = std::move(m_inFlight);
    m_inFlight.clear();
    m_changed = true;
    return !std::exchange(m_saveFailing, true);
}

void CheckTables::finishReload(KeyTable checks, KeyTable stars, const std::vector<Copy> &holding)
{
    std::lock_guard lock(m_mutex);
    // A reload that finds what the tables hold leaves their copies as they are.
    if (m_checks != checks) {
        m_checks = std::move(checks);
        ++m_versions[size_t(Table::Checks)];
    }
    if (m_stars != stars) {
        m_stars = std::move(stars);
        ++m_versions[size_t(Table::Stars)];
    }
    for (Copy copy : holding)
        m_copied[size_t(copy)] = m_versions[size_t(tableOf(copy))];
    for (const Change &change : m_unsaved)
        writeLocked(change);
}

int CheckTables::starTimes(const QString &value)
{
    qsizetype i = 0;
    while (i < value.size() && value.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < value.size() && (value.at(i) == u'-' || value.at(i) == u'+')) {
        negative = value.at(i) == u'-';
        ++i;
    }
    qint64 number = 0;
    for (; i < value.size() && value.at(i) >= u'0' && value.at(i) <= u'9'; ++i) {
        number = number * 10 + (value.at(i).unicode() - u'0');
        if (number > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return int(negative ? -number : number);
}

bool CheckTables::isAcceptableValue(const QString &value)
{
    if (value == kTick)
        return true;
    if (value.isEmpty() || value.size() > 9)
        return false;
    for (QChar c : value) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
