// The sub-screens' toolbar: its place in a screen's layout by the setting,
// its colours by the bars' darkness, its cancel and done items under the
// mouse, and a sheet for review (build/gallery/subscreentoolbar.png).

#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include "core/foundation/localizer.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/gallerysheet.h"
#include "tests/support/mousedriver.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

constexpr QSize kPhone{375, 667};

class SubScreenToolbarTest : public EnvironmentTest
{
protected:
    SubScreenToolbarTest()
    {
        standIns.above.push_back({nullptr, [] { StyleInputs::setDarkModeOverride(std::nullopt); }});
    }

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        StyleInputs::setDarkModeOverride(false);
    }

    // A screen: a content widget and the toolbar with cancel, a flexible
    // space and Done, laid out as the sub-screens do.
    struct Screen
    {
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        SubScreenToolbar *bar = nullptr;
        QLabel *content = nullptr;
        ToolbarItem *cancel = nullptr;
        ToolbarItem *done = nullptr;
    };

    static Screen showScreen(const QString &cancelText = {})
    {
        Screen s;
        s.window->resize(kPhone);
        auto *layout = new QVBoxLayout(s.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        s.content = new QLabel(QStringLiteral("content"));
        s.content->setAutoFillBackground(true);
        layout->addWidget(s.content, 1);
        s.bar = new SubScreenToolbar;
        s.cancel = s.bar->addCancelItem(cancelText);
        s.bar->addFlexibleSpace();
        s.done = s.bar->addDoneItem();
        s.bar->placeIn(layout);
        s.window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.window.get()));
        return s;
    }
};

struct Placement
{
    qint64 setting;
    bool atBottom;
};

TEST_F(SubScreenToolbarTest, StandsFirstOrLastAndCoversNothing)
{
    for (const Placement p : {Placement{1, true}, Placement{0, false}, Placement{2, false}, Placement{-1, false}}) {
        SCOPED_TRACE(p.setting);
        StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", p.setting);
        EXPECT_EQ(SubScreenToolbar::isAtBottom(), p.atBottom);
        Screen s = showScreen();
        EXPECT_EQ(s.bar->height(), SubScreenToolbar::kHeight);
        EXPECT_EQ(s.bar->width(), kPhone.width());
        EXPECT_EQ(s.bar->y(), p.atBottom ? kPhone.height() - SubScreenToolbar::kHeight : 0);
        EXPECT_FALSE(s.bar->geometry().intersects(s.content->geometry()));
        EXPECT_EQ(s.content->height(), kPhone.height() - SubScreenToolbar::kHeight);
        // The cancel item stands at the leading end, Done at the trailing end.
        EXPECT_LT(s.cancel->x(), 10);
        EXPECT_GT(s.done->geometry().right(), kPhone.width() - 10);
    }
}

struct Colouring
{
    bool darkMode;
    qint64 tabbarType;
    bool dark;
};

TEST_F(SubScreenToolbarTest, DarkBarsGiveDarkGreyWithWhiteItemsElseWhiteWithDarkGrey)
{
    const Colouring cases[] = {{false, 0, false}, {false, 1, true}, {true, 0, true}, {false, 2, false}};
    for (const Colouring &c : cases) {
        SCOPED_TRACE(testing::Message() << c.darkMode << " " << c.tabbarType);
        StyleInputs::setDarkModeOverride(c.darkMode);
        StyleInputs::setIntegerSetting("USERDEF_SETTINGS_TABBARCOLOR_TYPE", c.tabbarType);
        Screen s = showScreen(QStringLiteral("release the filter"));
        EXPECT_EQ(s.bar->isDark(), c.dark);
        const QColor bar = c.dark ? SubScreenToolbar::darkGray() : QColor(Qt::white);
        const QColor item = c.dark ? QColor(Qt::white) : SubScreenToolbar::darkGray();
        EXPECT_EQ(s.bar->barTintColor(), bar);
        EXPECT_EQ(s.cancel->drawnColor(), item);
        EXPECT_EQ(s.done->drawnColor(), item);
        const QImage picture = s.bar->grab().toImage();
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), bar) << "the middle is empty bar";
    }
}

TEST_F(SubScreenToolbarTest, CancelIsATextOrTheTintedImageAndBothItemsAnswerClicks)
{
    Screen text = showScreen(QStringLiteral("解除"));
    EXPECT_EQ(text.cancel->text(), QStringLiteral("解除"));
    EXPECT_TRUE(text.cancel->font().bold());
    EXPECT_TRUE(text.cancel->image().isNull());
    EXPECT_GE(text.cancel->width(), text.cancel->fontMetrics().horizontalAdvance(QStringLiteral("解除")));

    Screen image = showScreen();
    EXPECT_TRUE(image.cancel->text().isEmpty());
    ASSERT_FALSE(image.cancel->image().isNull()) << "cancelbtn.png is drawn";
    EXPECT_EQ(image.cancel->tint(), SubScreenToolbar::cancelTint());
    EXPECT_EQ(SubScreenToolbar::cancelTint(), QColor::fromRgbF(1.0f, 0.7f, 0.7f));
    EXPECT_GE(image.cancel->width(), 44) << "a finger's width";
    // The glyph shows in the tint: its ring crosses the middle line.
    const QImage picture = image.cancel->grab().toImage();
    bool tintSeen = false;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, picture.height() / 2);
        tintSeen |= c.red() > 230 && c.green() > 150 && c.green() < 200 && c.blue() > 150 && c.blue() < 200;
    }
    EXPECT_TRUE(tintSeen);

    EXPECT_EQ(image.done->text(), L(QStringLiteral("DONE")));
    EXPECT_TRUE(image.done->font().bold());
    QSignalSpy cancelled(image.cancel, &QAbstractButton::clicked);
    QSignalSpy done(image.done, &QAbstractButton::clicked);
    MouseDriver mouse;
    mouse.tap(image.cancel, image.cancel->rect().center());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(done.count(), 0);
    mouse.tap(image.done, image.done->rect().center());
    EXPECT_EQ(done.count(), 1);
}

TEST_F(SubScreenToolbarTest, TakesTheColoursAgainWhenShownAfterASkinChange)
{
    Screen s = showScreen();
    EXPECT_FALSE(s.bar->isDark());
    s.window->hide();
    StyleInputs::setIntegerSetting("USERDEF_SETTINGS_TABBARCOLOR_TYPE", 1);
    s.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.window.get()));
    EXPECT_TRUE(s.bar->isDark());
    EXPECT_EQ(s.done->drawnColor(), QColor(Qt::white));
    EXPECT_EQ(s.cancel->drawnColor(), SubScreenToolbar::cancelTint()) << "the cancel tint stays";
}

TEST_F(SubScreenToolbarTest, SheetForReview)
{
    struct Panel
    {
        const char *caption;
        qint64 atBottom;
        qint64 tabbarType;
        const char *language;
        bool textCancel;
    };
    const Panel panels[] = {
        {"top, light, en", 0, 0, "en", false},
        {"bottom, light, ja", 1, 0, "ja", true},
        {"top, dark, ja", 0, 1, "ja", false},
        {"bottom, dark, en", 1, 1, "en", true},
    };
    QList<QImage> pictures;
    QStringList captions;
    const QSize panelSize(kPhone.width(), 160);
    for (const Panel &p : panels) {
        StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", p.atBottom);
        StyleInputs::setIntegerSetting("USERDEF_SETTINGS_TABBARCOLOR_TYPE", p.tabbarType);
        setLanguage(QString::fromLatin1(p.language));
        const bool ja = QString::fromLatin1(p.language) == QStringLiteral("ja");
        Screen s = showScreen(p.textCancel ? (ja ? QStringLiteral("解除") : QStringLiteral("release the filter")) : QString());
        s.window->resize(panelSize);
        QTest::qWait(1);
        pictures << gallery::picture(s.window.get());
        captions << QString::fromLatin1(p.caption);
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/subscreentoolbar.png"), pictures, captions,
                                   panelSize, 2));
}

} // namespace
