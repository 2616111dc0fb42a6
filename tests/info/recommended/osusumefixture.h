#pragma once

// The recommended-apps list against the fixture server: three applications
// (alpha, beta, gamma) in Japanese and English, icons served as PNGs.

#include "info/recommended/osusumeappcell.h"
#include "info/recommended/osusumeapptableviewcontroller.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/list/sectionedlist.h"

#include "tests/info/infoscreenfixture.h"

#include <QLabel>

class OsusumeScreenTest : public InfoScreenTest
{
protected:
    static inline const QString kListPath = QStringLiteral("/app/index.php");
    static inline const QString kListKey = QStringLiteral("UD_OSUSUMELIST_KEY");
    static inline const QString kImagesKey = QStringLiteral("UD_OSUSUMEIMG_KEY");

    void SetUp() override
    {
        InfoScreenTest::SetUp();
        setAddress(InfoEndpoints::Address::RecommendedList, server.url("/"));
        setText(InfoEndpoints::Text::RecommendedMemberId, QStringLiteral("maker01"));
        for (const char *key : {"alpha", "beta", "gamma"})
            server.set(QStringLiteral("/icons/%1.png").arg(key),
                       FixtureHttpServer::png({120, 120}, colourOf(QString::fromLatin1(key))));
    }

    static QColor colourOf(const QString &key)
    {
        return key == "alpha" ? QColor(0xe0, 0x40, 0x40) : key == "beta" ? QColor(0x40, 0x90, 0xe0)
                                                                          : QColor(0x40, 0xb0, 0x60);
    }

    // The list document with the entries in this order.
    QByteArray document(const QStringList &keys = {"alpha", "beta", "gamma"}) const
    {
        QStringList parts;
        for (const QString &key : keys) {
            const QString icon = server.url(QStringLiteral("/icons/%1.png").arg(key)).toString();
            parts << QStringLiteral(R"("%1": {"ja": {"icon": "%2", "name": "%1 日本語", "desc": "%1 の説明です。毎日の予定を手早く片づけるアプリです。",
                                     "url": "https://apps.example/%1"},
                                     "en": {"icon": "%2", "name": "%1 English", "desc": "About %1: an application that gets the day's events done quickly.",
                                     "url": "https://apps.example/%1"}})")
                         .arg(key, icon);
        }
        return ("{" + parts.join(QStringLiteral(", ")) + "}").toUtf8();
    }

    // A cached list in this order, each entry's texts only in English.
    void seedCache(const QStringList &keys, const QString &urlFormat = QStringLiteral("https://apps.example/%1"))
    {
        QList<OsusumeEntry> entries;
        for (const QString &key : keys)
            entries.append({key,
                            {{"en",
                              {server.url(QStringLiteral("/icons/%1.png").arg(key)).toString(),
                               key + QStringLiteral(" cached"), QStringLiteral("From the cache."),
                               urlFormat.arg(key)}}}});
        settings()->userDefault()->setValue(kListKey, OsusumeList::toStored(entries));
    }

    OsusumeAppTableViewController *open(const QString &exlID = {})
    {
        NavigationStack *stack = openStack();
        auto *screen = new OsusumeAppTableViewController;
        if (!exlID.isNull())
            screen->setExlID(exlID);
        present(stack, screen);
        return screen;
    }

    // Until nothing is under way (the list, then its icons).
    bool settle(OsusumeAppTableViewController *screen, int timeoutMs = kRequestGuardMs)
    {
        const bool done = testenv::pumpUntil([&] { return screen->pendingRequests() == 0; }, timeoutMs);
        step(20);
        return done;
    }

    static QStringList shownNames(OsusumeAppTableViewController *screen)
    {
        QStringList names;
        for (ListRow *row : screen->tableView()->visibleRows())
            names << static_cast<OsusumeAppCell *>(row)->nameLabel()->text();
        return names;
    }

    static QStringList keysOf(const QList<OsusumeEntry> &entries)
    {
        QStringList keys;
        for (const OsusumeEntry &entry : entries)
            keys << entry.key;
        return keys;
    }

    QStringList storedKeys() const { return keysOf(OsusumeList::fromStored(settings()->userDefault()->value(kListKey))); }

    // A click in the middle of a row.
    void tapRow(OsusumeAppTableViewController *screen, int row)
    {
        SectionedList *list = screen->tableView();
        const QRect rect = list->rowRect({0, row}).translated(0, -list->contentOffset());
        mouse.tap(list->viewport(), rect.center());
        QCoreApplication::processEvents();
    }
};
