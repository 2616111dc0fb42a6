// Rows must be readable in every skin and every state of a row (plain,
// starting within the hour, overdue): the title and the time over the row as
// it is drawn want 4.5:1, the star (a glyph) 3:1.

#include "daylist/cells/rootviewcell.h"
#include "tests/daylist/daylistfixture.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/contrastratio.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QDateTime today(int h, int mi = 0)
{
    return at(2024, 3, 20, h, mi);
}

// The row drawn at twice its size, with only the views asked for shown.
QImage render(RootViewCell *row, const QList<QWidget *> &shown)
{
    const QList<QWidget *> parts = {row->lblDate(), row->lblName(), row->lblNote(), row->btn1(),
                                    row->btn2(),    row->btnStar(), row->imgV1()};
    QHash<QWidget *, bool> visible;
    for (QWidget *part : parts) {
        visible.insert(part, part->isVisible());
        part->setVisible(shown.contains(part));
    }
    QImage image(row->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    row->render(&image);
    for (QWidget *part : parts)
        part->setVisible(visible.value(part));
    return image;
}

// The lowest contrast of a text colour over the row under a label, the row
// seen in cells of 2 x 2 points (a stroke's width).
double worstUnder(const QImage &back, const QRect &label, const QColor &ink)
{
    const QImage cells = back.scaled(back.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect under = QRect(label.topLeft() / 2, label.size() / 2) & cells.rect();
    double worst = 100;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            worst = std::min(worst, ContrastRatio::of(ink, cells.pixelColor(x, y)));
    return worst;
}

// How a glyph stands out: of the pixels it changed, the contrast to the row
// under them that its boldest tenth (its outline or its body) reaches.
double glyphContrast(const QImage &back, const QImage &withGlyph, const QRect &area)
{
    std::vector<double> contrasts;
    const QRect pixels = QRect(area.topLeft() * 2, area.size() * 2) & back.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor before = back.pixelColor(x, y);
            const QColor after = withGlyph.pixelColor(x, y);
            if (before != after)
                contrasts.push_back(ContrastRatio::of(after, before));
        }
    if (contrasts.size() < 20)
        return 0;
    std::sort(contrasts.begin(), contrasts.end());
    return contrasts[contrasts.size() * 9 / 10];
}

using RowContrast = DayListTest;

TEST_F(RowContrast, TitlesTimesAndStarsAreReadableOnEveryRowOfEverySkin)
{
    const struct
    {
        const char *state;
        QDateTime start;
    } states[] = {{"overdue", today(9)}, {"within the hour", today(10, 30)}, {"plain", today(13)}};
    QList<CalendarEvent> events;
    for (const auto &s : states)
        events << addTimed(QString::fromLatin1(s.state), s.start);
    PlovikViewController *list = showList(0);
    list->resize(kPhone.width(), 400);
    load(list);
    for (const bool starred : {true, false}) {
        for (const CalendarEvent &event : std::as_const(events)) {
            if (starred)
                manager()->setStarWithEvent(event);
            else
                manager()->removeStarWithEvent(event);
        }
        for (qint64 skin : StyleManager::allStyleTypes()) {
            setSkin(skin);
            list->resetStyle(); // the rows filled again in the skin
            ASSERT_EQ(rowTitles(list, 1), (QStringList{"overdue", "within the hour", "plain"}));
            for (int i = 0; i < 3; ++i) {
                RootViewCell *row = rowAt(list, {1, i});
                const std::string what = "skin " + std::to_string(skin) + " "
                    + StyleManager::getStyleName(skin).toStdString() + ", " + states[i].state + " row"
                    + (starred ? ", starred" : "");
                const QImage back = render(row, {});
                EXPECT_GE(worstUnder(back, row->lblName()->geometry(), row->lblName()->textColor()), 4.5)
                    << what << ": title";
                EXPECT_GE(worstUnder(back, row->lblDate()->geometry(), row->lblDate()->textColor()), 4.5)
                    << what << ": time";
                ASSERT_TRUE(row->btnStar()->isVisible()) << what;
                EXPECT_GE(glyphContrast(back, render(row, {row->btnStar()}), row->btnStar()->geometry()), 3.0)
                    << what << ": star";
            }
        }
    }
}

} // namespace
