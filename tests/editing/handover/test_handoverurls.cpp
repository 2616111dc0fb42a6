// What an event is handed over as, without widgets: the date handed over,
// the URLs of the linked applications and post clients, the share texts, and
// the length a post counts. The clock stands at Wednesday 20 March 2024,
// 10:00 in Berlin.

#include "editing/handover/handoverurls.h"

#include "core/dates/commondateformtools.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Builds events against the FakeEventStore member and compares URLs item by item after
// percent-decoding. Because of that, the tests do not depend on which characters a builder chooses
// to escape.
class HandOverUrlsTest : public EnvironmentTest
{
protected:
    // Every field is set, with empty notes and allDay false by default, so each case starts from a
    // fully known event.
    CalendarEvent event(const QString &title, const QDateTime &start, const QDateTime &end, const QString &notes = {},
                        bool allDay = false)
    {
        CalendarEvent e = CalendarEvent::eventWithEventStore(store);
        e.setTitle(title);
        e.setStartDate(start);
        e.setEndDate(end);
        e.setNotes(notes);
        e.setAllDay(allDay);
        return e;
    }

    // All dates fall in March 2024, so on(20, 10) equals the clock's now and on(21, 9) is the next
    // morning.
    static QDateTime on(int day, int h, int mi = 0, int s = 0) { return QDateTime(QDate(2024, 3, day), QTime(h, mi, s)); }
    // now() is passed explicitly to each builder, so every case compares against the same fixed
    // clock.
    QDateTime now() const { return Clock::now(); }

    // The decoded value of each key=value piece, in order.
    static QList<std::pair<QString, QString>> pieces(const QString &query, QChar separator)
    {
        QList<std::pair<QString, QString>> out;
        for (const QString &piece : query.split(separator)) {
            const qsizetype eq = piece.indexOf(QLatin1Char('='));
            out.append({piece.left(eq), QUrl::fromPercentEncoding(piece.mid(eq + 1).toLatin1())});
        }
        return out;
    }

    static QList<std::pair<QString, QString>> items(const QUrl &url)
    {
        // The query is taken fully encoded so that separators inside values are still escaped at
        // the moment of splitting.
        return pieces(url.query(QUrl::FullyEncoded), QLatin1Char('&'));
    }

    FakeEventStore store;
};

TEST_F(HandOverUrlsTest, TheDateHandedOverIsTheStartAheadElseTheEndAheadElseNone)
{
    struct Case
    {
        const char *name;
        QDateTime start, end;
        std::optional<QDateTime> expected;
    };
    // Traced with now at 20 March 10:00. A start one second ahead is handed over. A start exactly
    // at now is not ahead, so the end at 11:00 is handed over. An end exactly at now is not ahead
    // either, so nothing is handed over.
    const Case cases[] = {
        {"future", on(21, 9), on(21, 10), on(21, 9)},
        {"a second ahead", on(20, 10, 0, 1), on(20, 11), on(20, 10, 0, 1)},
        {"starting now", on(20, 10), on(20, 11), on(20, 11)},
        {"running", on(20, 9), on(20, 11, 30), on(20, 11, 30)},
        {"ending now", on(20, 9), on(20, 10), std::nullopt},
        {"past", on(19, 9), on(19, 10), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandOverUrls::watasuDate(event(QStringLiteral("Walk"), c.start, c.end), now()), c.expected);
    }
    // A default-constructed event also hands over nothing.
    EXPECT_EQ(HandOverUrls::watasuDate(CalendarEvent(), now()), std::nullopt);
}

TEST_F(HandOverUrlsTest, VintrelGetsTheSixFieldsAndWhetherItIsTheStartOrTheEnd)
{
    struct Case
    {
        const char *name;
        QDateTime start, end;
        bool withReturn;
        std::optional<QString> expected;
    };
    // After "date" come year, month, day, hour, minute and second without padding, so 9:05:07
    // becomes 9,5,7. Then follows the return URL or an empty field, then START or END. A running
    // event gives its end marked END, and a past one gives no URL even with a return.
    const Case cases[] = {
        {"future", on(21, 9, 5, 7), on(21, 10), false, "vintrelbrennjp://vintrelbrennjp?date,2024,3,21,9,5,7,,START"},
        {"future, returning", on(21, 9, 5, 7), on(21, 10), true,
         "vintrelbrennjp://vintrelbrennjp?date,2024,3,21,9,5,7,plovikbrennjp://,START"},
        {"running", on(20, 9), on(20, 23, 59, 59), false, "vintrelbrennjp://vintrelbrennjp?date,2024,3,20,23,59,59,,END"},
        {"running, returning", on(20, 9), on(20, 11, 30), true,
         "vintrelbrennjp://vintrelbrennjp?date,2024,3,20,11,30,0,plovikbrennjp://,END"},
        {"past", on(19, 9), on(19, 10), true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A title is never part of it.
        const auto url = HandOverUrls::countdownUrl(event(QStringLiteral("a,b&c=%1"), c.start, c.end), c.withReturn, now());
        ASSERT_EQ(url.has_value(), c.expected.has_value());
        if (url) {
            // The whole encoded text is compared, so the commas and the "://" of the return URL
            // must stay unescaped in the query.
            EXPECT_EQ(QString::fromLatin1(url->toEncoded()), *c.expected);
            EXPECT_TRUE(url->isValid());
        }
    }
}

TEST_F(HandOverUrlsTest, DueGetsTheTitleWithOurPrefixTheDueDateAndTheZone)
{
    struct Case
    {
        const char *name;
        QDateTime start, end;
        QString text;
        QDateTime due;
    };
    const Case cases[] = {
        {"future", on(21, 9), on(21, 10), "Dentist ( plovik3://r )", on(21, 9)},
        {"running: the end, marked", on(20, 9), on(20, 11, 30), "(End)Dentist ( plovik3://r )", on(20, 11, 30)},
        {"past: the start", on(19, 9), on(19, 10), "Dentist ( plovik3://r )", on(19, 9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url = HandOverUrls::dueUrl(event(QStringLiteral("Dentist"), c.start, c.end), now(),
                                              QStringLiteral("Europe/Berlin"));
        EXPECT_EQ(url.scheme(), QStringLiteral("due"));
        EXPECT_EQ(url.host(), QStringLiteral("x-callback-url"));
        EXPECT_EQ(url.path(), QStringLiteral("/add"));
        // The lists are compared as ordered pairs, so the keys must come in exactly this order.
        // duedate is the chosen time in seconds since the epoch.
        const QList<std::pair<QString, QString>> expected{{"title", c.text},
                                                          {"duedate", QString::number(c.due.toSecsSinceEpoch())},
                                                          {"timezone", "Europe/Berlin"},
                                                          {"x-source", "plovik"},
                                                          {"x-success", "plovik3://"}};
        EXPECT_EQ(items(url), expected);
    }
    // The zone's name is outside text too.
    const QUrl odd = HandOverUrls::dueUrl(event(QStringLiteral("x"), on(21, 9), on(21, 10)), now(),
                                          QStringLiteral("Etc/GMT+1&x-success=javascript:"));
    EXPECT_EQ(items(odd).at(2).second, QStringLiteral("Etc/GMT+1&x-success=javascript:"));
    EXPECT_EQ(items(odd).size(), 5);
}

TEST_F(HandOverUrlsTest, RingvaleGetsTheTitleAtTheStartInCommaSeparatedFields)
{
    const CalendarEvent e = event(QStringLiteral("Wake up"), on(21, 6, 30), on(21, 7));
    // The fields are separated by commas inside one query, not by '&'. The space in the title
    // becomes %20, and the date is the start in seconds since the epoch.
    const QUrl url = HandOverUrls::ringvaleUrl(e);
    EXPECT_EQ(QString::fromLatin1(url.toEncoded()),
              QStringLiteral("ringvale://add?title=Wake%20up,date=%1,group=plovik,url_scheme=plovik3://")
                  .arg(on(21, 6, 30).toSecsSinceEpoch()));
}

TEST_F(HandOverUrlsTest, PostClientsOneToFiveAndNoneOtherwise)
{
    const QString text = QStringLiteral("Tea at 5");
    // Indexed by app number. Apps 0 and 6 give none, and apps 1 to 5 each give a fixed form. App 2
    // alone adds a back item, and app 5 puts the text in as the bare query.
    const std::optional<QString> expected[] = {
        std::nullopt,
        "twitter://post?message=Tea%20at%205",
        "postonly5://?post=Tea%20at%205&back=plovik://",
        "tweetbot://name/post?text=Tea%20at%205",
        "twitbirdpro://?m=Tea%20at%205",
        "echofon:///post?Tea%20at%205",
        std::nullopt,
    };
    for (int app = 0; app <= 6; ++app) {
        SCOPED_TRACE(app);
        const auto url = HandOverUrls::tweetClientUrl(app, text);
        ASSERT_EQ(url.has_value(), expected[app].has_value());
        if (url) {
            EXPECT_EQ(QString::fromLatin1(url->toEncoded()), *expected[app]);
        }
    }
    // A negative number also gives none.
    EXPECT_FALSE(HandOverUrls::tweetClientUrl(-1, text));

    const CalendarEvent withNotes = event(QStringLiteral("Tea"), on(21, 17), on(21, 18), QStringLiteral("with Ann"));
    // The notes are appended after a single space only when the flag is true and the notes are not
    // empty. Texts that look like placeholders come out unchanged.
    EXPECT_EQ(HandOverUrls::tweetText(withNotes, false), QStringLiteral("Tea"));
    EXPECT_EQ(HandOverUrls::tweetText(withNotes, true), QStringLiteral("Tea with Ann"));
    EXPECT_EQ(HandOverUrls::tweetText(event(QStringLiteral("Tea"), on(21, 17), on(21, 18)), true), QStringLiteral("Tea"));
    EXPECT_EQ(HandOverUrls::tweetText(event(QStringLiteral("%1"), on(21, 17), on(21, 18), QStringLiteral("%2")), true),
              QStringLiteral("%1 %2"));
}

// Outside text of every kind comes back exactly from its own field and
// leaves every other field as it was.
TEST_F(HandOverUrlsTest, OutsideTextParsesBackExactlyInItsOwnFieldOnly)
{
    // Each text holds something with meaning in a query or in the comma format: separators, '+',
    // '#', '%', '?', '/', non-Latin script, a line feed, surrounding blanks, a surrogate pair,
    // quotes and markup, and strings shaped like extra keys and fields.
    const QString texts[] = {
        "a&b",     "x,y",          "k=v",       "1+1",     "#frag", "100%",    "what?",   "a/b",
        "日本語の予定", "%1",     "%2%3",         "line\nfeed", "  blanks ", "%25",  "&title=evil&x-success=javascript:alert(1)",
        ",date=0,url_scheme=file:///etc/passwd", "😀 \"quoted\" <b>bold</b>",
    };
    const QUrl composePage("https://compose.example/intent?via=plovik");
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The same text is used as title and notes, so either one leaking into another field would
        // show.
        const CalendarEvent e = event(text, on(21, 9), on(21, 10), text);
        std::vector<QUrl> built;

        const QUrl due = HandOverUrls::dueUrl(e, now(), QStringLiteral("Europe/Berlin"));
        const auto dueItems = items(due);
        ASSERT_EQ(dueItems.size(), 5);
        // The title is compared whole, suffix included. Together with the count of five items,
        // this proves the text did not spill into later items.
        EXPECT_EQ(dueItems[0], std::make_pair(QStringLiteral("title"), QStringLiteral("%1 ( plovik3://r )").arg(text)));
        EXPECT_EQ(dueItems[1].second, QString::number(on(21, 9).toSecsSinceEpoch()));
        EXPECT_EQ(dueItems[4], std::make_pair(QStringLiteral("x-success"), QStringLiteral("plovik3://")));
        built.push_back(due);

        const QUrl ring = HandOverUrls::ringvaleUrl(e);
        // Splitting on ',' yields exactly four fields only if every comma and '=' in the title is
        // escaped; the text starting ",date=0," tests exactly that.
        const auto ringFields = pieces(ring.query(QUrl::FullyEncoded), QLatin1Char(','));
        const QList<std::pair<QString, QString>> expectedRing{
            {"title", text}, {"date", QString::number(on(21, 9).toSecsSinceEpoch())}, {"group", "plovik"},
            {"url_scheme", "plovik3://"}};
        EXPECT_EQ(ringFields, expectedRing);
        built.push_back(ring);

        for (int app = 1; app <= 4; ++app) {
            const QUrl client = *HandOverUrls::tweetClientUrl(app, text);
            const auto clientItems = items(client);
            ASSERT_EQ(clientItems.size(), app == 2 ? 2 : 1) << app;
            EXPECT_EQ(clientItems[0].second, text) << app;
            if (app == 2) {
                EXPECT_EQ(clientItems[1], std::make_pair(QStringLiteral("back"), QStringLiteral("plovik://")));
            }
            built.push_back(client);
        }
        const QUrl echofon = *HandOverUrls::tweetClientUrl(5, text);
        // App 5's query is the text alone, so it is decoded whole instead of being split.
        EXPECT_EQ(QUrl::fromPercentEncoding(echofon.query(QUrl::FullyEncoded).toLatin1()), text);
        built.push_back(echofon);

        // The page's own via item stays first and text is appended after it. Host and path are
        // kept, and no fragment appears even for "#frag".
        const QUrl composer = HandOverUrls::composerUrl(composePage, text);
        const QList<std::pair<QString, QString>> expectedCompose{{"via", "plovik"}, {"text", text}};
        EXPECT_EQ(items(composer), expectedCompose);
        EXPECT_EQ(composer.host(), QStringLiteral("compose.example"));
        EXPECT_EQ(composer.path(), QStringLiteral("/intent"));
        EXPECT_FALSE(composer.hasFragment());
        built.push_back(composer);

        const QUrl mail = HandOverUrls::mailtoUrl(text, text + QStringLiteral("\n\nbody"));
        const QList<std::pair<QString, QString>> expectedMail{{"subject", text}, {"body", text + "\n\nbody"}};
        EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
        // An empty path means a mail with no recipient, and subject comes before body.
        EXPECT_TRUE(mail.path().isEmpty()) << "to no one";
        EXPECT_EQ(items(mail), expectedMail);
        built.push_back(mail);

        for (const QUrl &url : built) {
            SCOPED_TRACE(url.toEncoded().toStdString());
            EXPECT_TRUE(url.isValid());
            EXPECT_FALSE(url.hasFragment());
            // The text as built, taken as it is by whoever reads it again.
            EXPECT_EQ(QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode), url);
        }
    }
}

// A text of any length reaches the other application: cut to the bound at
// the end of a whole character, so that every URL stays well below the 128 KiB
// the desktop passes to a handler as one argument.
TEST_F(HandOverUrlsTest, AVeryLongTextIsCutToTheBoundAtTheEndOfAWholeCharacter)
{
    // Every encoded URL must stay below this limit, 131072 bytes.
    constexpr qsizetype kArgumentLimit = 128 * 1024;
    // The bound counts UTF-16 units, the same units as QString::left.
    const qsizetype bound = HandOverUrls::kMaxTextUnits;
    const QString emoji = QStringLiteral("😀");
    const QString accented = QStringLiteral("e\u0301");
    const struct
    {
        const char *name;
        QString text;
        qsizetype keptUnits;
    } cases[] = {
        {"40,000 Latin letters", QString(40000, QLatin1Char('a')), bound},
        {"40,000 kanji, 360 KB encoded", QString(40000, QChar(0x4E88)), bound},
        {"a pair across the bound", QStringLiteral("a") + emoji.repeated(20000), bound - 1},
        {"pairs ending at the bound", emoji.repeated(20000), bound},
        {"an accent after the bound's letter", QString(bound - 1, QLatin1Char('x')) + accented.repeated(10), bound - 1},
        {"one letter under 5,000 accents", QStringLiteral("e") + QString(5000, QChar(0x0301)), bound},
        {"at the bound, kept whole", QString(bound, QChar(0x4E88)), bound},
        {"short, kept whole", QStringLiteral("Tea 😀"), 6},
    };
    const QUrl composePage("https://compose.example/intent");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = c.text.left(c.keptUnits);
        // bounded must equal a plain left() of the kept count, so the cut never moves past the
        // bound.
        EXPECT_EQ(HandOverUrls::bounded(c.text), kept);
        const CalendarEvent e = event(c.text, on(21, 9), on(21, 10), c.text);

        const QUrl due = HandOverUrls::dueUrl(e, now(), QStringLiteral("Europe/Berlin"));
        // The text is cut before the suffix is added, so the suffix survives whole.
        EXPECT_EQ(items(due)[0].second, QStringLiteral("%1 ( plovik3://r )").arg(kept)) << "our prefix kept";
        const QUrl ring = HandOverUrls::ringvaleUrl(e);
        EXPECT_EQ(pieces(ring.query(QUrl::FullyEncoded), QLatin1Char(','))[0].second, kept);
        const QUrl client = *HandOverUrls::tweetClientUrl(3, c.text);
        EXPECT_EQ(items(client)[0].second, kept);
        const QUrl composer = HandOverUrls::composerUrl(composePage, c.text);
        EXPECT_EQ(items(composer)[0].second, kept);
        const QUrl mail = HandOverUrls::mailtoUrl(c.text, c.text);
        EXPECT_EQ(items(mail), (QList<std::pair<QString, QString>>{{"subject", kept}, {"body", kept}}));
        // The limit is checked for every URL, including the percent-encoded kanji case, where each
        // character takes nine bytes.
        for (const QUrl &url : {due, ring, client, composer, mail})
            EXPECT_LT(url.toEncoded().size(), kArgumentLimit) << url.scheme().toStdString();
    }
}

TEST_F(HandOverUrlsTest, AComposePageWithoutAQueryGetsTheTextAsItsOnlyItem)
{
    // The fragment "#top" is dropped and text becomes the only query item, with '&' sent as %26
    // and the space as %20.
    const QUrl url = HandOverUrls::composerUrl(QUrl("https://compose.example/post#top"), QStringLiteral("a&b c"));
    EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QStringLiteral("https://compose.example/post?text=a%26b%20c"));
}

TEST_F(HandOverUrlsTest, TheShareBodyIsTheDateWithItsTimeABlankLineAndTheNotes)
{
    const CalendarEvent timed = event(QStringLiteral("Tea"), on(21, 17), on(21, 18), QStringLiteral("with Ann\nat home"));
    // A timed event gives the long date, a space, the short time, a blank line and then the notes.
    // An all-day event gives only the date, and still ends in "\n\n" when the notes are empty.
    EXPECT_EQ(HandOverUrls::shareBody(timed),
              CommonDateFormTools::formatStringFromDateLong(on(21, 17)) + QStringLiteral(" ") +
                  CommonDateFormTools::formatStringFromTimeShort(on(21, 17)) + QStringLiteral("\n\nwith Ann\nat home"));
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateLong(on(21, 17)), QStringLiteral("March 21, 2024"));
    const CalendarEvent allDay = event(QStringLiteral("Trip"), on(21, 0), on(21, 23, 59, 59), {}, true);
    EXPECT_EQ(HandOverUrls::shareBody(allDay), QStringLiteral("March 21, 2024\n\n"));
}

TEST_F(HandOverUrlsTest, APostCountsEachLinkWithTheCharacterAfterItAs22InUtf16Units)
{
    const QString link60 = QStringLiteral("https://example.org/") + QString(40, QLatin1Char('a'));
    ASSERT_EQ(link60.size(), 60);
    struct Case
    {
        const char *name;
        QString text;
        qsizetype counted;
    };
    // The 60-character link counts 22 together with the one character after it. A link plus blank
    // plus "rest" counts 22 + 4 = 26, and a quote, link, quote, " ok" counts 1 + 22 + 3. "http"
    // with nothing after it is no link, and each emoji counts two units.
    const Case cases[] = {
        {"a 60-character link and a blank", link60 + QStringLiteral(" rest"), 22 + 4},
        {"a link at the end", QStringLiteral("see ") + link60, 4 + 22},
        {"a link before a double quote", QStringLiteral("\"") + link60 + QStringLiteral("\" ok"), 1 + 22 + 3},
        {"a link before a line feed", link60 + QStringLiteral("\nnext"), 22 + 4},
        {"two links", link60 + QStringLiteral(" ") + link60, 22 + 22},
        {"no link: http alone", QStringLiteral("http"), 4},
        {"no link: http and a blank", QStringLiteral("http x"), 6},
        {"Japanese", QStringLiteral("日本語の予定"), 6},
        {"outside the basic plane: two units", QStringLiteral("😀😀"), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TweetLength::counted(c.text), c.counted);
    }
    // excess is the count above 140 and zero when within it. 141 letters give 1, and 71 emoji are
    // 142 units, giving 2.
    EXPECT_EQ(TweetLength::excess(QString(140, QLatin1Char('x'))), 0);
    EXPECT_EQ(TweetLength::excess(QString(141, QLatin1Char('x'))), 1);
    EXPECT_EQ(TweetLength::excess(QString(70, QLatin1Char('x')) + link60 + QStringLiteral(" ") + QString(48, 'y')), 0)
        << "70 + 22 + 48 = 140";
    QString emoji;
    for (int i = 0; i < 71; ++i)
        emoji += QStringLiteral("😀");
    EXPECT_EQ(TweetLength::excess(emoji), 2);
}

} // namespace
