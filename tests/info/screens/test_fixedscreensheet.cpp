// Pictures of the fixed information screens for review, in a light skin and
// a dark one, in English and Japanese: build/gallery/info_licence.png,
// info_request.png and info_otherapps.png.

#include "info/etcapp/etcappviewcontroller.h"
#include "info/licence/licenceviewcontroller.h"
#include "info/review/onegaiviewcontroller.h"

#include "tests/info/infoscreenfixture.h"
#include "tests/support/gallerysheet.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

class FixedScreensSheet : public InfoScreenTest
{
protected:
    // One panel per look and language of the screen that make() builds.
    void drawSheet(const QString &file, const std::function<QWidget *(NavigationStack *)> &show)
    {
        const struct
        {
            qint64 skin;
            bool dark;
        } looks[] = {{14, false}, {53, true}};
        QList<QImage> panels;
        QStringList captions;
        for (const auto &look : looks) {
            for (const char *language : {"en", "ja"}) {
                setLook(look.skin, look.dark);
                setLanguage(QString::fromLatin1(language));
                NavigationStack *stack = openStack();
                QWidget *screen = show(stack);
                // Nothing runs past the screen's right edge.
                for (QWidget *child : screen->findChildren<QWidget *>()) {
                    if (child->isVisible() && (qobject_cast<QLabel *>(child) || qobject_cast<QPushButton *>(child))) {
                        const QRect inScreen(child->mapTo(screen, QPoint(0, 0)), child->size());
                        EXPECT_LE(inScreen.right(), screen->width()) << child->metaObject()->className();
                    }
                }
                panels.append(picture(stack));
                captions.append(QStringLiteral("skin %1%2, %3")
                                    .arg(look.skin)
                                    .arg(look.dark ? QStringLiteral(" dark") : QString(), QString::fromLatin1(language)));
                windows.clear();
            }
        }
        EXPECT_TRUE(gallery::saveSheet(file, panels, captions, kPhone));
    }
};

TEST_F(FixedScreensSheet, Acknowledgements)
{
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_licence.png"), [this](NavigationStack *stack) {
        auto *screen = new LicenceViewController;
        push(stack, screen);
        return screen;
    });
}

TEST_F(FixedScreensSheet, AuthorsRequest)
{
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_request.png"), [this](NavigationStack *stack) {
        auto *screen = new OnegaiViewController;
        present(stack, screen);
        return screen;
    });
}

TEST_F(FixedScreensSheet, OtherApps)
{
    drawSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_otherapps.png"), [this](NavigationStack *stack) {
        auto *screen = new EtcAppViewController;
        present(stack, screen);
        return screen;
    });
}

} // namespace
