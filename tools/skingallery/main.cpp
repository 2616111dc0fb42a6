// Renders a sheet of one skin's looks (or of every skin) as PNG, so that a
// person can look at each skin: top bar, the switch in its four states, the
// section header, rows in each state with their buttons and star, the add
// button, the postpone menu's buttons, the mini calendar's marks, tab icons.
//
//   plovik_skingallery --skin <number> <file.png>
//   plovik_skingallery --all <folder>        (skin_<number>.png for each skin, and
//                                             overview.png with the top of every sheet)

#include "toolkit/style/headerlayout.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/images/imagestore.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kWidth = 375;

void drawSkinImage(QPainter &p, const SkinImage &image, const QRectF &target)
{
    image.paint(p, target);
}

SkinImage named(const QString &name)
{
    SkinImage image;
    image.name = name;
    image.image = ImageStore::sharedInstance().imageNamed(name);
    return image;
}

void label(QPainter &p, const QRectF &r, const QString &text, const SkinFont &font, const QColor &colour,
           Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    p.setFont(font.font());
    p.setPen(colour);
    p.drawText(r, align, text);
}

void caption(QPainter &p, qreal y, const QString &text)
{
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    p.setPen(QColor(0x66, 0x66, 0x66));
    p.drawText(QRectF(8, y, kWidth - 16, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
}

QImage renderSkin(qint64 skin)
{
    StyleManager &sm = StyleManager::sharedManager();
    sm.setStyleType(skin);
    const bool flat = sm.isFlatMode();

    QImage sheet(QSize(kWidth, 760) * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(2);
    sheet.fill(QColor(0xfa, 0xfa, 0xfa));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Top bar with the day header, the switch and the add button.
    p.fillRect(QRectF(0, 0, kWidth, 64), sm.topBarBackColor());
    drawSkinImage(p, sm.topBarImage(), QRectF(0, 0, kWidth, 64));
    const QRectF change = sm.changeBtnFrame();
    drawSkinImage(p, sm.changeBtnOnImage(), change);
    drawSkinImage(p, sm.addBtnImage(), sm.addBtnFrameBaseWidth(kWidth));
    const HeaderLayout header = HeaderLayout::forBarWidth(sm, kWidth);
    label(p, header.date, QStringLiteral("14"), sm.lblDispDateFont(), sm.lblDispDateColor(),
          Qt::AlignRight | Qt::AlignVCenter);
    label(p, header.week, QStringLiteral("MON"), sm.lblDispDateWeekFont(), sm.lblDispDateWeekColor());
    label(p, header.yearMonth, QStringLiteral("2026.12"), sm.lblDispDateYearMonthFont(),
          sm.lblDispDateYearMonthColor());

    qreal y = 70;
    caption(p, y, QStringLiteral("skin %1  %2").arg(skin).arg(StyleManager::getStyleName(skin)));
    y += 16;

    // The switch in its four states on the bar colour.
    p.fillRect(QRectF(0, y, kWidth, 48), sm.topBarBackColor());
    const SkinImage states[] = {sm.changeBtnOffImage(), sm.changeBtnHLImage(), sm.changeBtnOnImage(),
                                sm.changeBtnOnHLImage()};
    for (int i = 0; i < 4; ++i)
        drawSkinImage(p, states[i], QRectF(8 + i * 90, y + 3, change.width(), change.height()));
    y += 54;

    // The list: a section header and rows in each state.
    const qreal listTop = y;
    p.fillRect(QRectF(0, listTop, kWidth, 21 + 4 * 56), sm.tableBackColor());
    const QRectF head = sm.sectionHeadFrame();
    drawSkinImage(p, sm.sectionHeadImage(), QRectF(0, y, kWidth, head.height()));
    label(p, QRectF(4, y + sm.sectionHeadFontFrame().top(), kWidth, sm.sectionHeadFontFrame().height()),
          sm.sectionHeaderString() + QStringLiteral(" 0:42"), sm.sectionHeadFont(), sm.sectionHeadFontColor());
    y += head.height();
    struct Row
    {
        SkinImage back;
        QColor tint;
        const char *title;
        bool ticked;
        bool starred;
    };
    const Row rows[] = {
        {sm.cellBackImage(), QColor(), "Dentist", false, true},
        {sm.cellBackImageRed(), QColor(255, 0, 0, 40), "Overdue: call the bank", false, false},
        {sm.cellBackImageYellow(), QColor(255, 220, 0, 60), "Within the hour: team meeting", false, true},
        {sm.cellBackImageGray(), QColor(0, 0, 0, 30), "Ticked: buy bread", true, false},
    };
    for (const Row &row : rows) {
        const QRectF cell(0, y, kWidth, 56);
        drawSkinImage(p, sm.cellBackImage(), cell);
        if (!row.back.isNull())
            drawSkinImage(p, row.back, cell);
        else if (row.tint.isValid())
            p.fillRect(cell, row.tint);
        drawSkinImage(p, row.ticked ? sm.checkBtnOnImage() : sm.checkBtnOffImage(), QRectF(2, y + 6, 44, 44));
        label(p, QRectF(52, y + 6, 250, 24), QString::fromUtf8(row.title), sm.cellNameTextFont(), sm.cellNameTextColor());
        label(p, QRectF(52, y + 30, 200, 20), QStringLiteral("10:00 - 11:00"), sm.celldateTextFont(),
              sm.cellDateTextColor());
        drawSkinImage(p, row.starred ? sm.starBtnOnImage() : sm.starBtnOffImage(), QRectF(kWidth - 84, y + 16, 24, 24));
        drawSkinImage(p, sm.actionBtmImage(), QRectF(kWidth - 50, y + 6, 44, 44));
        y += 56;
    }
    y += 8;

    // The postpone menu.
    caption(p, y, QStringLiteral("postpone menu"));
    y += 16;
    const QRectF menu(40, y, 295, 170);
    drawSkinImage(p, sm.enk_back1(), menu);
    drawSkinImage(p, sm.enk_countDw(), QRectF(menu.left() + 14, y + 12, 24, 24));
    drawSkinImage(p, sm.enk_icon1(), QRectF(menu.left() + 42, y + 12, 24, 24));
    label(p, QRectF(menu.left() + 72, y + 10, 200, 28), QStringLiteral("Dentist"), sm.enk_title_font(), sm.enk_fontColor());
    const SkinImage big[] = {sm.enk_bluebtn(), sm.enk_redbtn(), sm.enk_yellowbtn()};
    const QRectF frames[] = {sm.enk_btnLeft_frame(), sm.enk_btnCenter_frame(), sm.enk_btnRight_frame()};
    const char *texts[] = {"+1 h", "+3 h", "Tonight"};
    for (int i = 0; i < 3; ++i) {
        const QRectF f = frames[i].translated(menu.left() + sm.enk_btn_3retu_offset(), y + 50);
        drawSkinImage(p, big[i], f);
        label(p, f, QString::fromLatin1(texts[i]), sm.enk_btn1p_font(), sm.enk_fontColor(), Qt::AlignCenter);
    }
    const SkinImage small[] = {sm.enk_bluebtnWithMini(true), sm.enk_redbtnWithMini(true),
                               sm.enk_yellowbtnWithMini(true), sm.enk_disbtnWithMini(true)};
    for (int i = 0; i < 4; ++i) {
        const QRectF f(menu.left() + 14 + i * 68, y + 110, 60, 34);
        drawSkinImage(p, small[i], f);
        label(p, f, i < 3 ? QStringLiteral("%1 d").arg(i + 1) : QStringLiteral("off"), sm.enk_btn1p_fontWithMini(true),
              sm.enk_fontColor(), Qt::AlignCenter);
    }
    y += 180;

    // The mini calendar's marks and the tab icons.
    caption(p, y, QStringLiteral("mini calendar and tabs"));
    y += 16;
    drawSkinImage(p, named(flat ? QStringLiteral("FLAT_cal_top.png") : QStringLiteral("cal_top.png")),
                  QRectF(8, y, 150, 14));
    const SkinImage cal[] = {sm.minical_cell_day(), sm.minical_cell_today(), sm.minical_cell_select()};
    for (int i = 0; i < 3; ++i) {
        const QRectF f(8 + i * 50, y + 18, 45, 45);
        drawSkinImage(p, cal[i], f);
        label(p, f, QString::number(13 + i), sm.minical_cell_font(), i == 0 ? QColor(30, 30, 30) : Qt::white,
              Qt::AlignCenter);
    }
    const char *tabs[] = {"_YESTERDAY.png", "_TODAY.png", "_TOMMORROW.png", "_shibori.png", "_SETTINGS.png"};
    const char *flatTabs[] = {"FLAT_YESTERDAY.png", "FLAT_TODAY.png", "FLAT_TOMMORROW.png", "FLAT_FILTER.png",
                              "FLAT_SETTINGS.png"};
    p.fillRect(QRectF(170, y + 14, kWidth - 178, 52), sm.isTabbarDarkColor() ? QColor(0x22, 0x22, 0x22) : Qt::white);
    for (int i = 0; i < 5; ++i) {
        const QString name = QString::fromLatin1(flat ? flatTabs[i] : tabs[i]);
        drawSkinImage(p, named(name), QRectF(178 + i * 38, y + 25, 30, 30));
    }
    p.end();
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sheets are drawn with a settings store of their own, never the user's.
    QTemporaryDir home;
    qputenv("PLOVIK_HOME", home.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    StyleInputs::setPadOverride(false);
    StyleInputs::setDarkModeOverride(false);
    StyleInputs::setScreenWidthOverride(kWidth);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--skin")) {
        bool ok = false;
        const qint64 skin = args[2].toLongLong(&ok);
        if (!ok || !renderSkin(skin).save(args[3], "PNG")) {
            std::fprintf(stderr, "cannot render skin %s to %s\n", qPrintable(args[2]), qPrintable(args[3]));
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("--all")) {
        QDir out(args[2]);
        if (!out.mkpath(QStringLiteral(".")))
            return 1;
        const QList<qint64> skins = StyleManager::allStyleTypes();
        constexpr int columns = 6;
        constexpr QSize tile(kWidth, 470);
        const int rows = int((skins.size() + columns - 1) / columns);
        QImage overview(QSize(tile.width() * columns, tile.height() * rows), QImage::Format_ARGB32_Premultiplied);
        overview.fill(Qt::white);
        QPainter board(&overview);
        for (qsizetype i = 0; i < skins.size(); ++i) {
            const QImage sheet = renderSkin(skins[i]);
            if (!sheet.save(out.filePath(QStringLiteral("skin_%1.png").arg(skins[i])), "PNG")) {
                std::fprintf(stderr, "cannot write the sheet of skin %lld\n", static_cast<long long>(skins[i]));
                return 1;
            }
            const QPoint at(int(i % columns) * tile.width(), int(i / columns) * tile.height());
            board.drawImage(QRect(at, tile), sheet, QRect(QPoint(0, 0), tile * 2));
        }
        board.end();
        return overview.save(out.filePath(QStringLiteral("overview.png")), "PNG") ? 0 : 1;
    }
    std::fprintf(stderr, "usage: plovik_skingallery --skin <number> <file.png> | --all <folder>\n");
    return 2;
}
