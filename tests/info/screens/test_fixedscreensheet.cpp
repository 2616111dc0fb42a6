// Pictures of the fixed information screens for review, in a light skin and
// a dark one, in English and Japanese: build/gallery/info_licence.png,
// info_request.png, info_otherapps.png and info_webunavailable.png (what
// stands for the help where the web engine cannot run).

#include "info/etcapp/etcappviewcontroller.h"
#include "info/infoscreens.h"
#include "info/web/webengineavailability.h"
#include "info/licence/licenceviewcontroller.h"
#include "info/review/onegaiviewcontroller.h"

#include "tests/info/infoscreenfixture.h"
#include "tests/support/gallerysheet.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each test hands drawSheet two callbacks: one builds its screen, the other brings it onto a stack
// by push or present. The result is one sheet holding a picture for each look that pictureEachLook
// goes through.
class FixedScreensSheet : public InfoScreenTest
{
protected:
    // Nothing runs past the screen's right edge.
    static void expectWithinWidth(QWidget *screen)
    {
        for (QWidget *child : screen->findChildren<QWidget *>()) {
            // Only labels and buttons that are visible are measured. Other widgets, and hidden
            // labels or buttons, may lie past the edge without failing the test.
            if (child->isVisible() && (qobject_cast<QLabel *>(child) || qobject_cast<QPushButton *>(child))) {
                // mapTo gives the child's top-left corner in the screen's own coordinates, so a
                // child nested several layouts deep is measured against the screen and not against
                // its parent.
                const QRect inScreen(child->mapTo(screen, QPoint(0, 0)), child->size());
                // The class name in the failure message identifies which widget ran past the edge.
                EXPECT_LE(inScreen.right(), screen->width()) << child->metaObject()->className();
            }
        }
    }

    // For each look, make builds a fresh screen and show places it on a stack opened inside the
    // same callback. The width check runs only after show, with the screen already on its stack.
    void drawSheet(const QString &file, const std::function<void(NavigationStack *, QWidget *)> &show,
                   const std::function<QWidget *()> &make)
    {
        Pictures pictures;
        pictureEachLook(pictures, [&] {
            NavigationStack *stack = openStack();
            QWidget *screen = make();
            show(stack, screen);
            // The screen returned here becomes that look's picture, captured after the width
            // check.
            expectWithinWidth(screen);
            return screen;
        });
        // drawSheet uses only non-fatal checks, so every look is drawn and checked even when the
        // save or a width check fails.
        EXPECT_TRUE(gallery::saveSheet(file, pictures.panels, pictures.captions, kPhone));
    }
};

TEST_F(FixedScreensSheet, WebPagesUnavailable)
{
    // The availability is forced off before makeHelp runs, so the help factory sees no web engine.
    WebEngineAvailability::overrideForTests(false);
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_webunavailable.png"),
              [this](NavigationStack *stack, QWidget *screen) { push(stack, screen); },
              [] { return InfoScreens::makeHelp(); });
    // nullopt removes the override so later tests see the real availability. Because drawSheet
    // never returns early, this line is reached even after a failed check.
    WebEngineAvailability::overrideForTests(std::nullopt);
}

TEST_F(FixedScreensSheet, Acknowledgements)
{
    // The licence screen is pushed, as the help screen above is; the next two screens are
    // presented instead.
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_licence.png"),
              [this](NavigationStack *stack, QWidget *screen) { push(stack, screen); },
              [] { return new LicenceViewController; });
}

TEST_F(FixedScreensSheet, AuthorsRequest)
{
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_request.png"),
              [this](NavigationStack *stack, QWidget *screen) { present(stack, screen); },
              [] { return new OnegaiViewController; });
}

TEST_F(FixedScreensSheet, OtherApps)
{
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_otherapps.png"),
              [this](NavigationStack *stack, QWidget *screen) { present(stack, screen); },
              [] { return new EtcAppViewController; });
}

} // namespace
