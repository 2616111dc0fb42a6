#include "shell/screens/onetimemessages.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/randomsource.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/timer/tickscheduler.h"

#include <QLoggingCategory>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcOneTimeMessages, "plovik.messages", QtInfoMsg)


struct Tip
{
    const char *key;
    QString text;
};

// Shown only on a Japanese interface, the first that was not shown yet.
QList<Tip> japaneseTips()
{
    return {
        {"OP_JP_20170405a1",
         QStringLiteral("「操作設定」＞「ショートカットメニュー」より、トレイアイコンとデスクトップのメニューに出す項目を"
                        "選択できます。音声読み上げ機能もあります。")},
        {"OP_JP_20170405a2", QStringLiteral("「引っ張って更新設定」よりリストを下に引っ張った時の動作を選択できます")},
        {"OP_JP_000_20150326e",
         QStringLiteral("【TIPS】各行のカレンダー色の幅を変更できます。\n\n▶️「Settings」\n▶️「表示設定」\n▶️「カレンダー色の幅」")},
    };
}

// Four chances in ten per process for the first of these not shown yet.
QList<Tip> randomTips(bool japanese)
{
    QList<Tip> tips = {
        {"OP_1_0_20_A", L(QStringLiteral("SETTINGS_STAR_HIDE_MESSAGE"))},
        {"OP_1_0_21_A2", L(QStringLiteral("UP_1_0_21_A_MESSAGE"))},
        {"OP_1_0_22_A", L(QStringLiteral("UP_1_0_22_A_MESSAGE"))},
        {"OP_1_0_23_A_0413", L(QStringLiteral("UP_1_0_23_A_MESSAGE"))},
    };
    if (!japanese)
        return tips;
    tips += QList<Tip>{
        {"OP_FUGUAI_1",
         QStringLiteral("不具合の報告、操作の不明点などはアプリ内「Settings」「問い合わせメール送信」よりお願い致します。")},
        {"OP_JP_001",
         QStringLiteral("【TIPS】「他アラームAPP連携」設定で、大人気リマインダーアプリDueに予定を登録できるようになります！")},
        {"OP_JP_002", QStringLiteral("【TIPS】「延期設定」設定で、延期の選択肢を３列から４列に増やすことができます")},
        {"OP_JP_005b", QStringLiteral("【TIPS】Settingsの「予定の長さ（時間）」より、予定入力時の時刻の単位を選択できます")},
        {"OP_JP_006", QStringLiteral("【TIPS】延期画面で左にスワイプすれば、曜日延期画面に切り替えられます")},
        {"OP_JP_007", QStringLiteral("【TIPS】ミニカレンダーは、最大８週間まで表示可能です。「ミニカレンダー設定」より選択ください。")},
        {"OP_JP_008", QStringLiteral("【TIPS】「チェック・スターの同期」を有効にすると、同じクラウドフォルダを使う他のPCと"
                                     "チェック＆スター情報を共有できます")},
        {"OP_JP_009", QStringLiteral("【TIPS】「MAPアプリ選択」で、住所リンクから起動する地図を選択できます")},
    };
    return tips;
}

// The postpone choices a first start begins with: the day targets (today,
// next day, next week), the times of day in 30-minute codes (09:00, 13:00,
// 20:00) and the later-by codes.
const QList<std::pair<QString, int>> &firstRunValues()
{
    static const QList<std::pair<QString, int>> values = {
        {SettingsKeys::USERDEF_ZURASI_HIDUKE1, 0},
        {SettingsKeys::USERDEF_ZURASI_HIDUKE2, 1},
        {SettingsKeys::USERDEF_ZURASI_HIDUKE3, 7},
        {SettingsKeys::USERDEF_ZURASI_TIMEZONE1, 18},
        {SettingsKeys::USERDEF_ZURASI_TIMEZONE2, 26},
        {SettingsKeys::USERDEF_ZURASI_TIMEZONE3, 40},
        {SettingsKeys::USERDEF_ZURASI_TIME1, 2},
        {SettingsKeys::USERDEF_ZURASI_TIME2, 6},
        {SettingsKeys::USERDEF_ZURASI_TIME3, 10},
    };
    return values;
}

} // namespace

OneTimeMessages::OneTimeMessages(TickScheduler &scheduler, Toast toast, Covered covered)
    : m_scheduler(scheduler), m_toast(std::move(toast)), m_covered(std::move(covered))
{
}

OneTimeMessages::~OneTimeMessages() = default;

void OneTimeMessages::openMessage()
{
    if (m_openMessageDone)
        return;
    m_openMessageDone = true;

    openInitValue();

    const auto settings = UserDefManager::sharedManager();
    if (!settings->objectForKey(kDefaultCalendarKey).isValid()) {
        const EventCalendar calendar = EventManager::sharedManager()->defaultCalendarForAvailableCals();
        if (!calendar.isNull())
            settings->setString(calendar.calendarIdentifier(), kDefaultCalendarKey);
    }
    qCInfo(lcOneTimeMessages) << "first-run values in place";

    if (CommonLangTools::isJa())
        m_japaneseTip = m_scheduler.singleShot(kJapaneseTipDelayMs, [this] { showFirstJapaneseTip(); });

    if (RandomSource::bounded(0, 9) < 4)
        showOneRandomTip();
}

void OneTimeMessages::showFirstJapaneseTip()
{
    for (const Tip &tip : japaneseTips()) {
        if (openMessageDispKey(QString::fromLatin1(tip.key), tip.text))
            return;
    }
}

void OneTimeMessages::showOneRandomTip()
{
    for (const Tip &tip : randomTips(CommonLangTools::isJa())) {
        if (openMessageDispKey(QString::fromLatin1(tip.key), tip.text))
            return;
    }
}

bool OneTimeMessages::openMessageDispKey(const QString &key, const QString &text)
{
    const auto settings = UserDefManager::sharedManager();
    if (settings->integerForKey(kTipsOffKey) != 0 || settings->integerForKey(key) != 0 || (m_covered && m_covered()))
        return false;
    m_toast(text);
    settings->setInteger(1, key);
    return true;
}

void OneTimeMessages::openInitValue()
{
    const auto settings = UserDefManager::sharedManager();
    if (settings->integerForKey(kFirstRunKey) == 1)
        return;
    for (const auto &[key, value] : firstRunValues())
        settings->setInteger(value, key);
    settings->setInteger(1, kFirstRunKey);
}
