#include "core/checks/checkpersistence.h"

#include "core/checks/checkfiles.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QLoggingCategory>
#include <QThread>

#include <mutex>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcCheckPersistence, "plovik.checkpersistence", QtInfoMsg)

namespace {

const QString &kTimeKey = SettingsKeys::formatStringFromDateTimeFull;
const QString &kCloudChecks = SettingsKeys::ICLOUD_CHECK;
const QString &kCloudStars = SettingsKeys::ICLOUD_STARS;
const QString &kGudChecks = SettingsKeys::GUD_CHECKS;
const QString &kGudStars = SettingsKeys::GUD_STARS;
const QString kWarningCount = QStringLiteral("USERDEF_ICLOUD_DATEERROR_CNT_1");
constexpr double kRetrySeconds = 0.5;
constexpr double kWarningDelaySeconds = 1.0;

// The busy flag: held for the whole of one save or load.
std::mutex &busyFlag()
{
    static std::mutex busy;
    return busy;
}

void repeatLater(const std::shared_ptr<CheckTables> &tables,
                 CheckPersistence::Outcome (*operation)(const std::shared_ptr<CheckTables> &))
{
    std::weak_ptr<CheckTables> weak = tables;
    performBlock(
        [weak, operation] {
            if (auto alive = weak.lock())
                operation(alive);
        },
        kRetrySeconds);
}

QString nowText()
{
    return CommonDateFormTools::formatStringFromDateTimeFull(Clock::now());
}

// The warning that an older cloud copy was seen: once per load, 1 s later.
void warnOfOlderCloudCopy(const QString &cloudText, const QString &localText)
{
    performBlock(
        [cloudText, localText] {
            PostNames::postToast(QStringLiteral("<<クラウドフォルダ>>\n\n(NG)クラウドフォルダから古いデータが読み込まれ、"
                                                "チェック/スターがはずれてしまった可能性があります。\n"
                                                " Cloud [%1]\n Local [%2] ")
                                     .arg(cloudText, localText));
            auto settings = UserDefManager::sharedManager();
            const qint64 count = settings->integerForKey(kWarningCount);
            settings->setInteger(count + 1, kWarningCount);
            if (count >= 2 && settings->integerForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE) != 0) {
                PostNames::postToast(QStringLiteral("クラウドフォルダでの同期をお使いでないのであれば、設定をオフにすることを"
                                                    "おすすめします。\n\n[Settings]>[基本設定][チェック・スターの同期]"));
            }
        },
        kWarningDelaySeconds);
}

using Copy = CheckTables::Copy;

// Writes a table file when it is behind its table; false (with the reason
// in error) when that failed.
bool writeTableFile(CheckTables &tables, const CheckTables::Snapshot &snapshot, Copy copy, QString *error)
{
    if (!snapshot.isBehind(copy))
        return true;
    const bool ticks = copy == Copy::TicksFile;
    if (!CheckFiles::write(ticks ? CheckFiles::ticksPath() : CheckFiles::starsPath(),
                           ticks ? snapshot.checks : snapshot.stars, error)) {
        qCWarning(lcCheckPersistence).noquote() << (ticks ? "tick file" : "star file") << "not written:" << *error;
        return false;
    }
    tables.markCopied(copy, snapshot);
    return true;
}

// Ticks that do not reach their file are gone at the next start while the
// cloud copy is off: the user is told, once for a run of failed saves.
void tellSaveFailed(const QString &error)
{
    CoreShell::current()->showAlert(QStringLiteral("ERROR"), L(QStringLiteral("CHECK_FILES_NOT_SAVED")).arg(error),
                                    QStringLiteral("OK"));
}

// Both tables and the time of this save, in one write of the cloud store:
// the time never arrives without both tables (a copy holding older tables
// under this save's time would replace the files at the next load). A write
// that did not reach the store's file leaves the older copy and its time,
// which the next load takes for older than this device's last save.
void copyToCloud(KeyValueStore &cloud, const QVariantMap &checks, const QVariantMap &stars, const QString &time)
{
    const bool copied = cloud.modifyValues({kCloudChecks, kCloudStars, kTimeKey}, [&](const QVariantMap &) {
        return QVariantMap{{kCloudChecks, checks}, {kCloudStars, stars}, {kTimeKey, time}};
    });
    if (!copied)
        qCWarning(lcCheckPersistence) << "cloud copy not written:" << cloud.lastError();
    cloud.synchronize();
}

CheckPersistence::Outcome saveLocked(CheckTables &tables)
{
    const CheckTables::Snapshot snapshot = tables.takeForSave();
    // Only the copies behind their tables are written: a tick leaves the star
    // file as it is. The tick table is converted once for the copies that need it.
    std::optional<QVariantMap> checks;
    const auto checksMap = [&]() -> const QVariantMap & {
        if (!checks)
            checks = CheckFiles::toVariantMap(snapshot.checks);
        return *checks;
    };
    QString error;
    bool written = writeTableFile(tables, snapshot, Copy::TicksFile, &error);
    if (snapshot.isBehind(Copy::GroupTicks)
        && GudManager::sharedManager()->setObject(checksMap(), kGudChecks))
        tables.markCopied(Copy::GroupTicks, snapshot);
    written = writeTableFile(tables, snapshot, Copy::StarsFile, &error) && written;
    // The time of every save, also while the cloud copy is off: switching it
    // on later must tell an older cloud copy from these tables.
    const QString time = nowText();
    UserDefManager::sharedManager()->setString(time, kTimeKey);
    if (auto cloud = UserDefManager::sharedManager()->iCloudStore())
        copyToCloud(*cloud, checksMap(), CheckFiles::toVariantMap(snapshot.stars), time);
    if (!written) {
        // The next save must try again: the files still hold older tables.
        if (tables.markSaveFailed())
            tellSaveFailed(error);
        return CheckPersistence::Outcome::Failed;
    }
    tables.markSaveSucceeded();
    return CheckPersistence::Outcome::Done;
}

CheckPersistence::Outcome loadLocked(CheckTables &tables)
{
    std::optional<KeyTable> checks;
    std::optional<KeyTable> stars;
    bool olderCloudCopy = false;
    if (auto cloud = UserDefManager::sharedManager()->iCloudStore()) {
        QString cloudTime = cloud->stringForKey(kTimeKey);
        if (!CheckPersistence::isDateTimeFullText(cloudTime))
            cloudTime.clear();
        QString localTime = UserDefManager::sharedManager()->stringForKey(kTimeKey);
        if (!CheckPersistence::isDateTimeFullText(localTime))
            localTime.clear();
        // A copy without a usable time cannot be newer than this device's last
        // save either: it must not replace the tables of that save.
        olderCloudCopy = !localTime.isEmpty() && (cloudTime.isEmpty() || cloudTime < localTime);
        if (olderCloudCopy) {
            // Never let an older copy replace newer ticks and stars of this
            // device: warn, keep the local files and push them at the next save.
            if (!cloudTime.isEmpty())
                warnOfOlderCloudCopy(cloudTime, localTime);
        } else {
            checks = CheckFiles::fromVariant(cloud->objectForKey(kCloudChecks));
            stars = CheckFiles::fromVariant(cloud->objectForKey(kCloudStars));
        }
    }
    // The files the tables come from hold them: the next save leaves them be.
    bool checksFromFile = false;
    bool starsFromFile = false;
    if (!checks) {
        qCDebug(lcCheckPersistence) << "not iCloud Load (local)";
        checks = CheckFiles::read(CheckFiles::ticksPath());
        checksFromFile = checks.has_value();
    }
    if (!stars) {
        stars = CheckFiles::read(CheckFiles::starsPath());
        starsFromFile = stars.has_value();
    }
    std::vector<Copy> holding;
    if (checksFromFile)
        holding.push_back(Copy::TicksFile);
    if (starsFromFile)
        holding.push_back(Copy::StarsFile);
    tables.finishReload(checks.value_or(KeyTable{}), stars.value_or(KeyTable{}), holding);
    if (olderCloudCopy)
        tables.setChanged(true);
    return CheckPersistence::Outcome::Done;
}

std::unique_lock<std::mutex> waitForBusyFlag()
{
    std::unique_lock busy(busyFlag(), std::defer_lock);
    while (!busy.try_lock()) {
        // The running save or load may itself wait for the main thread.
        if (MainThread::isCurrent())
            MainThread::processBlockingRequests();
        QThread::msleep(1);
    }
    return busy;
}

} // namespace

bool CheckPersistence::isDateTimeFullText(const QString &text)
{
    if (text.size() != 17 || text.at(8) != u' ' || text.at(11) != u':' || text.at(14) != u':')
        return false;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 15, 16}) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    const auto number = [&](int from, int length) { return QStringView(text).mid(from, length).toInt(); };
    if (!QDate::isValid(number(0, 4), number(4, 2), number(6, 2))
        || !QTime::isValid(number(9, 2), number(12, 2), number(15, 2)))
        return false;
    // Texts of one format compare as times; a time from the future would win
    // over every save of this device.
    return text <= CommonDateFormTools::formatStringFromDateTimeFull(Clock::now().addDays(1));
}

CheckPersistence::Outcome CheckPersistence::saveCheck(const std::shared_ptr<CheckTables> &tables)
{
    std::unique_lock busy(busyFlag(), std::try_to_lock);
    if (!busy.owns_lock()) {
        repeatLater(tables, &CheckPersistence::saveCheck);
        return Outcome::Deferred;
    }
    const Outcome outcome = saveLocked(*tables);
    busy.unlock();
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SEND_WATCH);
    return outcome;
}

CheckPersistence::Outcome CheckPersistence::saveCheckNow(const std::shared_ptr<CheckTables> &tables)
{
    std::unique_lock busy = waitForBusyFlag();
    const Outcome outcome = saveLocked(*tables);
    busy.unlock();
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SEND_WATCH);
    return outcome;
}

CheckPersistence::Outcome CheckPersistence::autoSaveCheck(const std::shared_ptr<CheckTables> &tables)
{
    if (!tables->isChanged())
        return Outcome::Done;
    return saveCheck(tables);
}

void CheckPersistence::saveGUDCheck(CheckTables &tables)
{
    auto gud = GudManager::sharedManager();
    const CheckTables::Snapshot snapshot = tables.snapshot();
    if (gud->setObject(CheckFiles::toVariantMap(snapshot.checks), kGudChecks))
        tables.markCopied(Copy::GroupTicks, snapshot);
    gud->setObject(CheckFiles::toVariantMap(snapshot.stars), kGudStars);
    gud->setString(nowText(), kTimeKey);
}

CheckPersistence::Outcome CheckPersistence::loadCheck(const std::shared_ptr<CheckTables> &tables)
{
    std::unique_lock busy(busyFlag(), std::try_to_lock);
    if (!busy.owns_lock()) {
        qCDebug(lcCheckPersistence) << "** 重複load禁止";
        repeatLater(tables, &CheckPersistence::loadCheck);
        return Outcome::Deferred;
    }
    return loadLocked(*tables);
}

void CheckPersistence::loadCheckNow(const std::shared_ptr<CheckTables> &tables)
{
    std::unique_lock busy = waitForBusyFlag();
    loadLocked(*tables);
}
