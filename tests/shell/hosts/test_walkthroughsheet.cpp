// Pictures of the first-run walkthrough for review (it shows on a Japanese
// interface only), its six panels paged through with clicks on the next
// button, into the build's gallery folder: walkthrough.png. Its texts read
// whole and apart (gallery::picture).

#include "shell/hosts/walkthroughview.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/gallerysheet.h"
#include "tests/support/mousedriver.h"

#include <QPushButton>
#include <QTest>

namespace {

class WalkthroughSheet : public EnvironmentTest
{
};

TEST_F(WalkthroughSheet, TheSixPanels)
{
    setLanguage(QStringLiteral("ja"));
    QWidget window;
    window.resize(375, 667);
    auto *intro = new WalkthroughView(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QList<QImage> panels;
    QStringList captions;
    MouseDriver mouse;
    for (int panel = 0; panel < int(WalkthroughView::panels().size()); ++panel) {
        ASSERT_EQ(intro->currentPanel(), panel);
        testenv::pumpTurns();
        panels << gallery::picture(&window);
        captions << QStringLiteral("ja, panel %1: %2").arg(panel + 1).arg(WalkthroughView::panels()[panel].title);
        if (panel + 1 < int(WalkthroughView::panels().size())) {
            auto buttons = intro->findChildren<QPushButton *>();
            QPushButton *next = nullptr;
            for (QPushButton *button : buttons)
                next = button->text() == QStringLiteral("›") ? button : next;
            ASSERT_NE(next, nullptr);
            mouse.tap(next, next->rect().center());
            testenv::pumpTurns();
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/walkthrough.png"), panels, captions,
                                   window.size(), 6));
}

} // namespace
