// The switch with an action, the rotation rule, the placeholder screen, the
// base of the table screens and the navigation controller.

#include "toolkit/controls/autorotate.h"
#include "toolkit/controls/basetableviewcontroller.h"
#include "toolkit/controls/dummyviewcontroller.h"
#include "toolkit/controls/myuinavigationcontroller.h"
#include "toolkit/controls/uiblockswitch.h"
#include "toolkit/controls/viewcontroller.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/style/styleinputs.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SwitchTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        m_time.start();
        m_window.resize(200, 100);
        m_switch = UIBlockSwitch::switchWithState(false, [this](bool on) { m_calls.append(on); }, &m_window);
        m_switch->move(20, 20);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void flip()
    {
        MouseDriver().tap(m_switch, m_switch->rect().center());
        m_time.advance(300);
    }

    SteppedTime m_time{clock, SteppedTime::defaultStart()};
    QWidget m_window;
    UIBlockSwitch *m_switch = nullptr;
    QList<bool> m_calls;
};

TEST_F(SwitchTest, AUserFlipCallsTheActionOnceWithTheNewState)
{
    EXPECT_FALSE(m_switch->isOn());
    EXPECT_EQ(m_switch->size(), QSize(51, 31));
    flip();
    EXPECT_EQ(m_calls, QList<bool>{true});
    EXPECT_TRUE(m_switch->isOn());
    flip();
    EXPECT_EQ(m_calls, (QList<bool>{true, false}));
}

TEST_F(SwitchTest, SettingTheStateInCodeCallsNothing)
{
    m_switch->setOn(true);
    m_switch->setChecked(false);
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_TRUE(UIBlockSwitch::switchWithState(true, {})->isOn());
}

TEST_F(SwitchTest, AReplacedActionTakesOverAndNoActionIgnoresFlips)
{
    QList<bool> other;
    m_switch->setChangeBlock([&](bool on) { other.append(on); });
    flip();
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(other, QList<bool>{true});
    m_switch->setChangeBlock(nullptr);
    flip();
    EXPECT_EQ(other, QList<bool>{true});
    EXPECT_FALSE(m_switch->isOn()) << "the switch itself still flips";
}

TEST_F(SwitchTest, TheKnobSlidesToItsSide)
{
    const QImage off = m_switch->grab().toImage();
    flip();
    const QImage on = m_switch->grab().toImage();
    // The track turns green under the knob's old place.
    EXPECT_GT(on.pixelColor(8, 15).green(), on.pixelColor(8, 15).red() + 60);
    EXPECT_EQ(off.pixelColor(8, 15), QColor(Qt::white)) << "the knob sat on the left";
}

// The tablet layout a case pins is let go at its end.
class AutorotateTest : public EnvironmentTest
{
protected:
    AutorotateTest() { standIns.above.push_back({nullptr, [] { StyleInputs::setPadOverride(std::nullopt); }}); }
};

TEST_F(AutorotateTest, OnlyATabletTurnsAndNeverUpsideDown)
{
    StyleInputs::setPadOverride(false);
    EXPECT_FALSE(Autorotate::shouldAutorotate());
    StyleInputs::setPadOverride(true);
    EXPECT_TRUE(Autorotate::shouldAutorotate());

    const int mask = Autorotate::supportedInterfaceOrientations();
    EXPECT_EQ(mask, 26);
    EXPECT_TRUE(mask & Autorotate::Portrait);
    EXPECT_TRUE(mask & Autorotate::LandscapeLeft);
    EXPECT_TRUE(mask & Autorotate::LandscapeRight);
    EXPECT_FALSE(mask & Autorotate::PortraitUpsideDown);
}

TEST(DummyViewController, AsksForTheStatusBarStyleAtEveryCall)
{
    DummyViewController screen;
    int style = 0;
    DummyViewController::setStatusBarStyleSource([&] { return style; });
    EXPECT_EQ(screen.preferredStatusBarStyle(), 0);
    style = 1;
    EXPECT_EQ(screen.preferredStatusBarStyle(), 1);

    DummyViewController::setStatusBarStyleSource(nullptr);
    StyleInputs::setIntegerSetting("USERDEF_SETTINGS_STYLE_SELECT", 56);
    EXPECT_EQ(screen.preferredStatusBarStyle(), 0) << "the skin's style";
    StyleInputs::setIntegerSetting("USERDEF_SETTINGS_STYLE_SELECT", 57);
    EXPECT_EQ(screen.preferredStatusBarStyle(), 1);
}

// A table screen that answers only what it is given.
class CountingTable : public BaseTableViewController
{
public:
    int numberOfSections() const override { return sections.value_or(BaseTableViewController::numberOfSections()); }
    int numberOfRows(int section) const override
    {
        return rows.value_or(BaseTableViewController::numberOfRows(section));
    }
    ListRow *rowAt(SectionedList &list, const IndexPath &path) override
    {
        if (!sections)
            return BaseTableViewController::rowAt(list, path);
        auto *row = new ListRow(QStringLiteral("plain"));
        new QLabel(QStringLiteral("row %1").arg(path.row), row->contentView());
        return row;
    }

    std::optional<int> sections;
    std::optional<int> rows;
};

TEST(BaseTableViewController, ShowsNoRowsUntilTheDerivingScreenAnswersTheCounts)
{
    CountingTable blank;
    blank.resize(320, 480);
    blank.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blank));
    EXPECT_EQ(blank.tableView()->geometry(), blank.rect()) << "the list fills the screen";
    EXPECT_EQ(blank.tableView()->numberOfSections(), 0);
    EXPECT_TRUE(blank.tableView()->visibleRows().isEmpty());
    EXPECT_EQ(blank.tableView()->contentHeight(), 0);

    // Answers given before the screen first shows are the ones it loads with.
    CountingTable filled;
    filled.sections = 1;
    filled.rows = 3;
    filled.resize(320, 480);
    filled.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&filled));
    ASSERT_EQ(filled.tableView()->visibleRows().size(), 3);
    QSignalSpy tapped(filled.tableView(), &SectionedList::rowTapped);
    MouseDriver().tap(filled.tableView()->viewport(), {100, 44 + 22});
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.at(0).at(0).value<IndexPath>(), (IndexPath{0, 1}));
}

using MyUINavigationControllerTest = EnvironmentTest;

TEST_F(MyUINavigationControllerTest, PushesAndPopsAsTheStackDoes)
{
    SteppedTime time(clock, SteppedTime::defaultStart());
    time.start();
    MyUINavigationController navigation;
    navigation.resize(375, 667);
    auto *root = new QLabel(QStringLiteral("Settings"));
    root->setWindowTitle(QStringLiteral("Settings"));
    navigation.setRootScreen(root);
    navigation.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigation));

    QPointer<QWidget> chooser = new QLabel(QStringLiteral("Skins"));
    navigation.push(chooser);
    time.advance(NavigationStack::kSlideMs);
    EXPECT_EQ(navigation.topScreen(), chooser);
    EXPECT_EQ(chooser->pos(), QPoint(0, NavigationBar::kHeight));

    MouseDriver().tap(navigation.navigationBar()->backButton(), {10, 10});
    time.advance(NavigationStack::kSlideMs);
    EXPECT_TRUE(chooser.isNull()) << "popped and deleted after its slide";
    EXPECT_EQ(navigation.topScreen(), root);
}

} // namespace

namespace {

// Records its life, and the life of the screen it shares a log with.
class LoggingScreen : public ViewController
{
public:
    LoggingScreen(const QString &name, QStringList &log) : m_name(name), m_log(log) {}

protected:
    void viewDidLoad() override { m_log << m_name + QStringLiteral(" load"); }
    void viewWillAppear() override { m_log << m_name + QStringLiteral(" appear"); }
    void viewDidAppear() override { m_log << m_name + QStringLiteral(" appeared"); }
    void viewWillDisappear() override { m_log << m_name + QStringLiteral(" disappear"); }

private:
    QString m_name;
    QStringList &m_log;
};

using ViewControllerTest = EnvironmentTest;

TEST_F(ViewControllerTest, LoadsOnceAppearsAtEachShowingAndLeavesBeforeTheScreenBelowAppears)
{
    SteppedTime time(clock, SteppedTime::defaultStart());
    time.start();
    QStringList log;
    NavigationStack navigation;
    navigation.resize(375, 667);
    auto *list = new LoggingScreen(QStringLiteral("list"), log);
    navigation.setRootScreen(list);
    navigation.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigation));
    time.advance(10);
    EXPECT_EQ(log, (QStringList{"list load", "list appear", "list appeared"}));

    log.clear();
    QPointer<LoggingScreen> colour = new LoggingScreen(QStringLiteral("colour"), log);
    navigation.push(colour);
    time.advance(NavigationStack::kSlideMs - 50);
    EXPECT_EQ(log, (QStringList{"colour load", "colour appear"})) << "still sliding in";
    time.advance(100);
    EXPECT_EQ(log, (QStringList{"colour load", "colour appear", "list disappear", "colour appeared"}))
        << "the covered screen leaves once the push has ended, and then the new one has appeared";

    log.clear();
    navigation.pop();
    time.advance(NavigationStack::kSlideMs + 50);
    EXPECT_EQ(log, (QStringList{"colour disappear", "list appear", "list appeared"}))
        << "the popped screen leaves first, and only once";
    EXPECT_TRUE(colour.isNull());

    log.clear();
    QPointer<LoggingScreen> picker = new LoggingScreen(QStringLiteral("picker"), log);
    navigation.presentFullScreen(picker);
    time.advance(NavigationStack::kPresentMs + 50);
    picker->closeScreen();
    time.advance(NavigationStack::kPresentMs + 50);
    EXPECT_TRUE(picker.isNull()) << "closed the way it came";
    EXPECT_EQ(log, (QStringList{"picker load", "picker appear", "list disappear", "picker appeared",
                                "picker disappear", "list appear", "list appeared"}));
}

} // namespace
