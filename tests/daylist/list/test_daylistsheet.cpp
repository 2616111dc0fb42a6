// Pictures of today's list for review, in two skins, English and Japanese:
// <build>/gallery/daylist_<skin>_<en|ja>.png and daylist_sheet.png. The list
// is the real screen on the fake store; the texts of the top bar, the times
// and the countdown must fit their labels.

#include "daylist/list/plovikviewcontroller.h"

#include "core/store/eventalarm.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/header/daytopbar.h"
#include "tests/daylist/daylistfixture.h"
#include "toolkit/animation/viewlayer.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QDateTime today(int h, int mi = 0)
{
    return at(2024, 3, 20, h, mi);
}

struct SampleDay
{
    QString garbage, holidays, bank, dentist, dentistNote, meeting, lunch, milk, run, book;
};

SampleDay sample(bool ja)
{
    if (ja)
        return {QStringLiteral("燃えるゴミの日"), QStringLiteral("春休み"), QStringLiteral("銀行に電話"),
                QStringLiteral("歯医者（駅前クリニック）"), QStringLiteral("保険証を持っていく"),
                QStringLiteral("チームミーティング：四半期の振り返りと来期の計画について全員で話し合う"),
                QStringLiteral("佐藤さんとランチ"), QStringLiteral("牛乳とパンを買う"), QStringLiteral("ジムで1時間走る"),
                QStringLiteral("読書")};
    return {QStringLiteral("Garbage day"), QStringLiteral("Spring holidays"), QStringLiteral("Call the bank"),
            QStringLiteral("Dentist (station clinic)"), QStringLiteral("Bring the insurance card"),
            QStringLiteral("Team meeting: quarterly review and planning for the next quarter with everyone"),
            QStringLiteral("Lunch with Sato"), QStringLiteral("Buy milk and bread"), QStringLiteral("Run for an hour"),
            QStringLiteral("Read a book")};
}

class DayListSheet : public DayListTest
{
protected:
    void addDay(const SampleDay &s)
    {
        addAllDay(s.garbage, QDate(2024, 3, 20));
        setup->addEvent(QStringLiteral("work"), s.holidays, today(0), at(2024, 3, 22, 23, 59, 59), true);
        manager()->setCheckWithEvent(addTimed(s.bank, today(8), 30), today(12));
        const CalendarEvent dentist = addTimed(s.dentist, today(9));
        change(dentist, [&](CalendarEvent &e) { e.setNotes(s.dentistNote); });
        const CalendarEvent meeting = addTimed(s.meeting, today(10, 30), 90, QStringLiteral("work"));
        change(meeting, [](CalendarEvent &e) { e.addAlarm(EventAlarm::alarmWithRelativeOffset(-600)); });
        manager()->setStarWithEvent(addTimed(s.lunch, today(13)));
        addTimed(s.milk, today(15), 30, QStringLiteral("work"));
        addTimed(s.run, today(18, 30));
        addTimed(s.book, today(21));
    }

    QImage picture(qint64 skin, bool ja)
    {
        setSkin(skin);
        setLanguage(ja ? QStringLiteral("ja") : QStringLiteral("en"));
        setRegion(ja ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
        setInt("USERDEF_SETTINGS_LISTNOTE", skin == 57 ? 1 : 0);
        PlovikViewController *list = showList(0);
        load(list);
        // The first showing fades the list in.
        EXPECT_TRUE(passTimeUntil([list] {
            const ViewLayer *layer = ViewLayer::existing(list->myTableView());
            return !layer || layer->presentedOpacity() == 1.0;
        }));
        testenv::pumpFor(20);
        checkTextsFit(list);

        QWidget *window = list->window();
        QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        window->render(&image);
        host.tabs.removeAll(list);
        return image;
    }

    static void checkTextsFit(PlovikViewController *list)
    {
        const DayTopBar *bar = list->topBar();
        for (const TextLabel *label : {bar->lblDispDate(), bar->lblDispDateWeek(), bar->lblDispDateYearMonth()})
            EXPECT_FALSE(label->isTruncated()) << label->text().toStdString();
        ASSERT_NE(list->lblSecHdrText(), nullptr);
        EXPECT_FALSE(list->lblSecHdrText()->text().isEmpty());
        EXPECT_FALSE(list->lblSecHdrText()->isTruncated()) << list->lblSecHdrText()->text().toStdString();
        for (ListRow *row : list->myTableView()->visibleRows()) {
            const auto *cell = qobject_cast<RootViewCell *>(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_FALSE(cell->lblDate()->isTruncated()) << cell->lblDate()->text().toStdString();
            EXPECT_GE(cell->lblName()->visibleLines().size(), 1);
        }
    }
};

TEST_F(DayListSheet, TodayInTwoSkinsInEnglishAndJapanese)
{
    const QDir out(QStringLiteral(PLOVIK_GALLERY_DIR));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    setInt("USERDEF_SETTINGS_CALNODISP", 1);

    QList<QImage> pictures;
    for (bool ja : {false, true}) {
        // Each language has its own events.
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        manager()->resetCheck();
        addDay(sample(ja));
        for (qint64 skin : {0, 57}) {
            const QImage image = picture(skin, ja);
            const QString name = QStringLiteral("daylist_%1_%2.png").arg(skin).arg(ja ? "ja" : "en");
            EXPECT_TRUE(image.save(out.filePath(name), "PNG")) << name.toStdString();
            pictures.append(image);
        }
    }

    const QSize cell = pictures.first().deviceIndependentSize().toSize();
    QImage sheet(QSize(cell.width() * 4 + 30, cell.height()) * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(2);
    sheet.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter board(&sheet);
    for (int i = 0; i < pictures.size(); ++i)
        board.drawImage(QPoint(i * (cell.width() + 10), 0), pictures[i]);
    board.end();
    EXPECT_TRUE(sheet.save(out.filePath(QStringLiteral("daylist_sheet.png")), "PNG"));
}

} // namespace
