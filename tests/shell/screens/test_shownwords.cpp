// No text Plovik can show, in English or Japanese, sends the user to a phone
// or to its settings: the text tables, the help page, the desktop entry and
// every text written out in the libraries' code (toasts, notices, chooser
// heads, tips, the walkthrough) are read and searched for the phone's words.
// Log lines, text keys looked up in the tables and the support mail's table
// of device names (never matched on a desktop) are not shown and are left out.

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(PLOVIK_SOURCE_DIR);

// The phone, its maker's services and its settings, in both languages.
const QRegularExpression &phoneWords()
{
    static const QRegularExpression words(
        QStringLiteral("iPhone|iPad|iPod|\\biOS\\b|3D ?[Tt]ouch|3Dタッチ|ホーム画面|設定アプリ|本体設定|[Ss]ettings app|"
                       "[Hh]ome screen|iCloud|iTunes|App ?Store|タスクから|標準カレンダーアプリ|\\bApple\\b|Siri|"
                       "ロック画面|通知センター|コントロールセンター|[Ll]ock screen|Control Cent(er|re)"));
    return words;
}

QString readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The texts written out on a line of code, without the keys of L(...).
QStringList literalsOf(QString line)
{
    static const QRegularExpression key(QStringLiteral("\\bL\\(\\s*(QStringLiteral\\()?\"(?:[^\"\\\\]|\\\\.)*\"\\)?\\s*\\)"));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    line.remove(key);
    QStringList texts;
    for (const QRegularExpressionMatch &match : literal.globalMatch(line))
        texts << match.captured(1);
    return texts;
}

bool isNotShown(const QString &line)
{
    static const QRegularExpression log(QStringLiteral("\\bq(C?(Debug|Info|Warning|Critical))\\("));
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('*')) || log.match(line).hasMatch()
           || trimmed.startsWith(QLatin1String("#include")) || trimmed.startsWith(QLatin1String("Q_LOGGING_CATEGORY"));
}

TEST(ShownWords, TheTextTablesNameNoPhone)
{
    for (const char *language : {"en", "ja"}) {
        const QString path = kSourceDir + QStringLiteral("/resources/i18n/%1.json").arg(QLatin1String(language));
        const QJsonObject table = QJsonDocument::fromJson(readAll(path).toUtf8()).object();
        ASSERT_GT(table.size(), 400) << path.toStdString();
        for (auto it = table.begin(); it != table.end(); ++it) {
            const QString text = it.value().toString();
            EXPECT_FALSE(phoneWords().match(text).hasMatch())
                << language << " " << it.key().toStdString() << ": " << text.toStdString();
        }
    }
    // The help page and the desktop entry's names and actions, in both languages.
    for (const char *file : {"/resources/help/derur_index.html", "/resources/desktop/plovik.desktop"}) {
        const QString text = readAll(kSourceDir + QLatin1String(file));
        ASSERT_FALSE(text.isEmpty()) << file;
        const QRegularExpressionMatch found = phoneWords().match(text);
        EXPECT_FALSE(found.hasMatch()) << file << ": " << found.captured().toStdString();
    }
}

TEST(ShownWords, NoTextWrittenOutInTheCodeNamesAPhone)
{
    const QStringList layers{"core", "platform", "toolkit", "daylist", "editing", "settings", "info", "shell"};
    // The support mail's device names: a phone's model identifier never comes from a desktop's uname.
    const QStringList notShown{QStringLiteral("toolkit/util/devicenames.cpp")};
    int files = 0;
    for (const QString &layer : layers) {
        QDirIterator it(kSourceDir + QLatin1Char('/') + layer, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString shown = path.mid(kSourceDir.size() + 1);
            if (notShown.contains(shown))
                continue;
            ++files;
            const QStringList lines = readAll(path).split(QLatin1Char('\n'));
            for (int n = 0; n < lines.size(); ++n) {
                if (isNotShown(lines[n]))
                    continue;
                for (const QString &text : literalsOf(lines[n])) {
                    EXPECT_FALSE(phoneWords().match(text).hasMatch())
                        << shown.toStdString() << ":" << n + 1 << ": \"" << text.toStdString() << "\"";
                }
            }
        }
    }
    EXPECT_GT(files, 500);
}

// The search itself: the words of the phone are found, the desktop's pass.
TEST(ShownWords, TheSearchTellsThePhonesWordsFromTheDesktops)
{
    for (const char *phone : {"iPhoneカレンダーを一日単位のチェックリストにします", "■select 3D touch menu",
                              "「3Dタッチメニュー」より", "iPhone本体設定の「APPのバックグラウンド更新」",
                              "iOSカレンダーエラーです", "iCloudから古いデータ", "iTunesで開く",
                              "ホーム画面アイコン", "Open the Settings app", "Apple Watch", "ロック画面に表示"})
        EXPECT_TRUE(phoneWords().match(QString::fromUtf8(phone)).hasMatch()) << phone;
    for (const char *desktop : {"カレンダーを一日単位のチェックリストにします", "■Items of the tray icon's menus",
                                "grid_orange_ipad.png", "iOSMap", "BIOS", "ストアで開く", "クラウドフォルダ",
                                "Pineapple"})
        EXPECT_FALSE(phoneWords().match(QString::fromUtf8(desktop)).hasMatch()) << desktop;
    EXPECT_EQ(literalsOf(QStringLiteral("a(L(\"iOSMap\"), QStringLiteral(\"x\"), L(QStringLiteral(\"goiTunes\")))")),
              QStringList{QStringLiteral("x")});
}

} // namespace
