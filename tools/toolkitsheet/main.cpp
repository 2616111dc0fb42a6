// Renders a sheet of the toolkit's pieces as PNG for review: a day list page
// with rows mid-swipe under its section header, the tab bar with badges, and
// the same page under an action sheet; for two skins, in English and
// Japanese. The widgets are the real ones, laid out offscreen.
//
//   plovik_toolkitsheet <folder>   writes toolkit_<skin>_<en|ja>.png and toolkit_sheet.png

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/listdatasource.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/tabbarcontroller.h"
#include "toolkit/sheets/sheetpresenter.h"
#include "toolkit/sheets/sheetview.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Logical phone screen size in pixels; the list, the tab bar and both panels of each pair are
// sized from it, and StyleInputs is given its width.
constexpr QSize kPhone(375, 667);
// Height of the date bar above the list; the list starts just below it.
constexpr int kTopBar = 64;

// Every visible string for one language; texts() fills the fields by brace initialisation in
// declaration order, so reordering fields reorders strings. titles needs six entries, one per
// sample row, and sheetButtons three, used as default, destructive and cancel actions.
struct Texts
{
    QStringList titles;
    QString allDay;
    QString header;
    QString sheetTitle;
    QString sheetMessage;
    QStringList sheetButtons;
    QString settings;
    QString weekday;
    QString pullTitle;
};

// Returns the Japanese set when ja is true, the English set otherwise; both have the same shape.
Texts texts(bool ja)
{
    if (ja)
        return {{QStringLiteral("燃えるゴミの日"), QStringLiteral("歯医者（駅前クリニック）"),
                 QStringLiteral("チームミーティング：四半期の振り返りと来期の計画"), QStringLiteral("銀行に電話"),
                 QStringLiteral("牛乳とパンを買う"), QStringLiteral("ジムで1時間走る")},
                QStringLiteral("終日"),
                QStringLiteral("次の予定まで 0:42"),
                QStringLiteral("「歯医者（駅前クリニック）」を削除しますか？"),
                QStringLiteral("この予定には出席者がいます。"),
                {QStringLiteral("はい"), QStringLiteral("削除"), QStringLiteral("キャンセル")},
                QStringLiteral("設定"),
                QStringLiteral("月"),
                QStringLiteral("引っ張ってリロード")};
    return {{QStringLiteral("Garbage day"), QStringLiteral("Dentist (station clinic)"),
             QStringLiteral("Team meeting: quarterly review and planning for next quarter"),
             QStringLiteral("Call the bank"), QStringLiteral("Buy milk and bread"), QStringLiteral("Run for an hour")},
            QStringLiteral("All day"),
            QStringLiteral("Next 0:42"),
            QStringLiteral("Delete “Dentist (station clinic)”?"),
            QStringLiteral("This event has attendees."),
            {QStringLiteral("Yes"), QStringLiteral("Delete"), QStringLiteral("Cancel")},
            QStringLiteral("Settings"),
            QStringLiteral("MON"),
            QStringLiteral("Pull to reload")};
}

// The row's background: the skin's cell image and the tint of its state.
class RowBack : public QWidget
{
public:
    using QWidget::QWidget;
    // Drawn over the cell image; an invalid colour, the default, means no tint.
    QColor tint;

protected:
    // The white fill comes first so a translucent cell image and tint land on white instead of on
    // whatever lies behind the row.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        StyleManager::sharedManager().cellBackImage().paint(p, rect());
        if (tint.isValid())
            p.fillRect(rect(), tint);
    }
};

// A row as the day list will build it: colour bar, time, title, star.
class SampleRow : public ListRow
{
public:
    // This reuse identifier must match the one rowAt() dequeues, or no row is ever recycled.
    SampleRow() : ListRow(QStringLiteral("Derur_RootViewCell"))
    {
        // Fonts and colours are read from StyleManager once, at construction, so the skin must
        // already be set when rows are built.
        const StyleManager &sm = StyleManager::sharedManager();
        back = new RowBack(contentView());
        bar = new QWidget(contentView());
        bar->setAutoFillBackground(true);
        time = new QLabel(contentView());
        time->setFont(sm.celldateTextFont().font());
        title = new QLabel(contentView());
        title->setTextFormat(Qt::PlainText);
        title->setFont(sm.cellNameTextFont().font());
        title->setWordWrap(true);
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        star = new QPushButton(contentView());
        star->setFlat(true);
        star->setIconSize(QSize(24, 24));
        // The copy of the title's palette gets the name colour for the title; the same copy then
        // has its text colour replaced for the time label.
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, sm.cellNameTextColor());
        title->setPalette(palette);
        palette.setColor(QPalette::WindowText, sm.cellDateTextColor());
        time->setPalette(palette);
    }

    // Sets all of a row's content for one event; each call overwrites what an earlier fill set,
    // which matters when a row is reused.
    void fill(const QString &text, const QString &when, const QColor &calendar, const QColor &tint, bool starred)
    {
        const StyleManager &sm = StyleManager::sharedManager();
        title->setText(text);
        time->setText(when);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, calendar);
        bar->setPalette(palette);
        back->tint = tint;
        // The star icon comes from the current skin's on or off image at each call.
        star->setIcon(QPixmap::fromImage((starred ? sm.starBtnOnImage() : sm.starBtnOffImage()).image));
    }

    // Mid-swipe: the band and icon of the day list's states.
    void swipeTo(qreal percentage)
    {
        // percentage is a signed fraction of the row width: positive drags right, negative left.
        const qreal w = width();
        setSwipeOffset(percentage * w);
        struct Slot
        {
            const char *icon;
            QColor color;
        };
        // Four states by threshold: 0.69 and up uses sw_closs.png, 0 up to 0.69 sw_check.png,
        // above -0.69 sw_next.png, -0.69 and below sw_sound.png; exactly 0 counts as the check
        // state.
        const Slot slot = percentage >= 0.69 ? Slot{"sw_closs.png", QColor(232, 81, 14)}
                          : percentage >= 0 ? Slot{"sw_check.png", QColor(65, 210, 70)}
                          : percentage > -0.69 ? Slot{"sw_next.png", QColor(27, 154, 254)}
                                               : Slot{"sw_sound.png", QColor(254, 217, 56)};
        // The coloured band appears only once the drag reaches 20% of the width either way.
        setSwipeBandColor(std::abs(percentage) >= 0.2 ? slot.color : QColor(Qt::transparent));
        // Icon x on a 375-wide row: at 0.35 it is (0.35 − 0.1) × 375 = 93.75; below 0.2 it stays
        // at 37.5 from the left edge; at −0.45 it is 375 + (−0.35) × 375 = 243.75.
        const qreal x = percentage >= 0.2 ? (percentage - 0.1) * w
                        : percentage >= 0 ? 0.1 * w
                        : percentage >= -0.2 ? w - 0.1 * w
                                             : w + (percentage + 0.1) * w;
        // Icon opacity grows with the drag and is full at 20%: 0.1 gives 0.5, and 0 leaves it
        // invisible.
        setSwipeIcon(ImageStore::sharedInstance().imageNamed(QString::fromLatin1(slot.icon)), QPointF(x, height() / 2.0),
                     std::min(1.0, std::abs(percentage) / 0.2));
    }

protected:
    // Fixed layout: colour bar at x 9, time from 24 for 60 px, title from 86, leaving a 44 px
    // square for the star at the right edge; the title is always 37 px tall.
    void resizeEvent(QResizeEvent *event) override
    {
        ListRow::resizeEvent(event);
        back->setGeometry(0, 0, width(), height());
        bar->setGeometry(9, 1, 11, height() - 2);
        time->setGeometry(24, 0, 60, height());
        title->setGeometry(86, 4, width() - 86 - 44, 37);
        star->setGeometry(width() - 44, 0, 44, 44);
    }

private:
    RowBack *back;
    QWidget *bar;
    QLabel *time;
    QLabel *title;
    QPushButton *star;
};

// Header bar drawn from the skin: a grey fill under the header image, with the text inset 8 px
// each side.
class SectionHeader : public QWidget
{
public:
    SectionHeader(const QString &text, QWidget *parent = nullptr) : QWidget(parent), m_text(text) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const StyleManager &sm = StyleManager::sharedManager();
        QPainter p(this);
        p.fillRect(rect(), QColor(0xee, 0xee, 0xee));
        sm.sectionHeadImage().paint(p, rect());
        p.setFont(sm.sectionHeadFont().font());
        p.setPen(sm.sectionHeadFontColor());
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
};

// Section 0 has one row and no header (height 0, null widget); section 1 has five rows under a 20
// px header showing Texts::header.
class SampleSource : public ListDataSource
{
public:
    explicit SampleSource(const Texts &t) : m_texts(t) {}
    int numberOfSections() const override { return 2; }
    int numberOfRows(int section) const override { return section == 0 ? 1 : 5; }
    int headerHeight(int section) const override { return section == 0 ? 0 : 20; }
    QWidget *headerAt(SectionedList &, int section) override
    {
        return section == 1 ? new SectionHeader(m_texts.header) : nullptr;
    }
    ListRow *rowAt(SectionedList &list, const IndexPath &path) override
    {
        // The static_cast relies on SampleRow being the only row using this identifier in this
        // list; null means nothing to reuse, so a new row is made.
        auto *row = static_cast<SampleRow *>(list.dequeueReusableRow(QStringLiteral("Derur_RootViewCell")));
        if (!row)
            row = new SampleRow;
        struct Event
        {
            const char *time;
            QColor calendar;
            QColor tint;
            bool starred;
        };
        // Six events in display order; a null time shows the all-day text, and an invalid tint
        // leaves the row untinted.
        const Event events[] = {
            {nullptr, QColor(65, 130, 230), QColor(), false},
            {"09:00", QColor(230, 80, 60), QColor(204, 102, 77, 128), true},
            {"10:30", QColor(60, 170, 90), QColor(204, 153, 26, 128), false},
            {"13:00", QColor(65, 130, 230), QColor(), true},
            {"15:00", QColor(160, 90, 200), QColor(), false},
            {"18:00", QColor(60, 170, 90), QColor(0, 0, 0, 77), false},
        };
        // Flattens the path: section 0 row 0 is event 0 and section 1 row r is event r + 1, so (1,
        // 4) takes the sixth title.
        const int index = path.section == 0 ? 0 : path.row + 1;
        const Event &e = events[index];
        row->fill(m_texts.titles[index], e.time ? QString::fromLatin1(e.time) : m_texts.allDay, e.calendar, e.tint,
                  e.starred);
        return row;
    }

private:
    Texts m_texts;
};

QImage tabImage(const QString &name)
{
    // Flat skins use the FLAT-prefixed variant of each tab image; other skins use the name as
    // given.
    const bool flat = StyleManager::sharedManager().isFlatMode();
    return ImageStore::sharedInstance().imageNamed((flat ? QStringLiteral("FLAT") : QString()) + name);
}

// One phone-sized window: the top bar, the list and the tab bar.
struct Phone
{
    // Top-level widget; the tab controller, the page, the list and the labels all end up as its
    // descendants.
    std::unique_ptr<QWidget> window;
    // Non-owning pointer to the list inside window.
    SectionedList *list = nullptr;
    // Kept beside the window because the list is handed only a raw pointer to it.
    std::unique_ptr<SampleSource> source;
};

// Shows the window and processes events before returning, so the list has laid out and asked for
// its rows before the caller looks rows up or grabs the window.
Phone buildPhone(const Texts &t)
{
    const StyleManager &sm = StyleManager::sharedManager();
    Phone phone;
    phone.window = std::make_unique<QWidget>();
    // show() then lays the window out without putting it on screen.
    phone.window->setAttribute(Qt::WA_DontShowOnScreen);
    phone.window->resize(kPhone);

    auto *tabs = new TabBarController(phone.window.get());
    tabs->setGeometry(QRect(QPoint(0, 0), kPhone));
    auto *page = new QWidget;
    auto *top = new QLabel(page);
    top->setGeometry(0, 0, kPhone.width(), kTopBar);
    top->setAutoFillBackground(true);
    QPalette palette = top->palette();
    palette.setColor(QPalette::Window, sm.topBarBackColor());
    palette.setColor(QPalette::WindowText, sm.lblDispDateColor());
    top->setPalette(palette);
    top->setFont(sm.lblDispDateFont().font());
    top->setAlignment(Qt::AlignCenter);
    top->setText(QStringLiteral("14  ") + t.weekday);

    phone.list = new SectionedList(page);
    // The list fills the height between the top bar and the tab bar: 667 − 64 − TabBar::kHeight.
    phone.list->setGeometry(0, kTopBar, kPhone.width(), kPhone.height() - kTopBar - TabBar::kHeight);
    phone.list->viewport()->setAutoFillBackground(true);
    QPalette listPalette = phone.list->viewport()->palette();
    listPalette.setBrush(QPalette::Base, sm.tableBackColor());
    listPalette.setBrush(QPalette::Window, sm.tableBackColor());
    phone.list->viewport()->setPalette(listPalette);
    auto *pull = new PullControl;
    pull->setTitle(t.pullTitle);
    phone.list->setPullControl(pull);
    phone.source = std::make_unique<SampleSource>(t);
    phone.list->setDataSource(phone.source.get());

    // Three pages, two buttons, then settings; the page holding the list is the second entry
    // added, index 1, selected below.
    tabs->addPage(new QWidget, QStringLiteral("YESTERDAY"), tabImage(QStringLiteral("_prevday.png")));
    tabs->addPage(page, QStringLiteral("TODAY"), tabImage(QStringLiteral("_TODAY.png")));
    tabs->addPage(new QWidget, QStringLiteral("TOMORROW"), tabImage(QStringLiteral("_TOMMORROW.png")));
    tabs->addButton(QString(), tabImage(QStringLiteral("_tab_plus.png")));
    tabs->addButton(QStringLiteral("FILTER"), tabImage(sm.isFlatMode() ? QStringLiteral("_FILTER.png") : QStringLiteral("_shibori.png")),
                    QColor(64, 64, 64));
    tabs->addPage(new QWidget, t.settings, tabImage(QStringLiteral("_SETTINGS.png")));
    tabs->tabBar()->setDark(sm.isTabbarDarkColor());
    // The tint is chosen to match the dark or light bar.
    tabs->tabBar()->setTintColor(sm.isTabbarDarkColor() ? QColor(120, 200, 90) : QColor(40, 150, 60));
    tabs->setCurrentIndex(1);
    tabs->setBadge(1, QStringLiteral("5"));
    tabs->setBadge(4, QStringLiteral("Pri"));
    tabs->setBadge(5, QStringLiteral("new"));

    phone.window->show();
    QApplication::processEvents();
    return phone;
}

// Renders at twice the logical size with a device pixel ratio of 2; the white fill shows through
// any transparent area.
QImage grab(QWidget *window)
{
    QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    window->render(&image);
    return image;
}

// Two panels side by side: rows mid-swipe with the list pulled, and the page
// under an action sheet.
QImage renderPair(qint64 skin, bool ja)
{
    // Skin and language are switched and the caches reset before any widget is built, since rows,
    // headers and the top bar read style and texts when built and when painted.
    StyleManager::sharedManager().setStyleType(skin);
    CommonLangTools::setPreferredLanguagesSource([ja] { return QStringList{ja ? QStringLiteral("ja") : QStringLiteral("en")}; });
    CommonLangTools::resetCache();
    Localizer::reset();
    const Texts t = texts(ja);

    // Room for two phones plus margins: (375 × 2 + 24) by (667 + 28), 774 × 695 logical, doubled
    // to 1548 × 1390 pixels.
    QImage pair(QSize(kPhone.width() * 2 + 24, kPhone.height() + 28) * 2, QImage::Format_ARGB32_Premultiplied);
    pair.setDevicePixelRatio(2);
    pair.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter board(&pair);
    board.setFont(SkinFont{QStringLiteral("Helvetica"), 12}.font());
    board.setPen(QColor(0x55, 0x55, 0x55));
    // Caption in the 20 px band above the panels.
    board.drawText(QRect(8, 4, kPhone.width() * 2, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("skin %1 %2 · %3").arg(skin).arg(StyleManager::getStyleName(skin), ja ? "ja" : "en"));

    {
        // Scoped so the first phone is destroyed before the second is built.
        Phone phone = buildPhone(t);
        // swipes[i] applies to paths[i]; rowWidget() may return null for a row without a widget,
        // and that row is skipped.
        const QList<qreal> swipes{0.0, 0.35, 0.8, -0.45, -0.8, 0.1};
        const QList<IndexPath> paths{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
        for (int i = 0; i < paths.size(); ++i) {
            if (auto *row = static_cast<SampleRow *>(phone.list->rowWidget(paths[i])))
                row->swipeTo(swipes[i]);
        }
        // Left panel at x 8; the right one at 375 + 16 = 391 leaves an 8 px gap between panels and
        // an 8 px right margin.
        board.drawImage(QPoint(8, 24), grab(phone.window.get()));
    }
    {
        Phone phone = buildPhone(t);
        AlertRequest request;
        request.title = t.sheetTitle;
        request.message = t.sheetMessage;
        request.actions = {{t.sheetButtons[0], AlertAction::Style::Default, {}},
                           {t.sheetButtons[1], AlertAction::Style::Destructive, {}},
                           {t.sheetButtons[2], AlertAction::Style::Cancel, {}}};
        // Events are processed after showing the sheet so it is laid out before the grab.
        SheetPresenter::show(phone.window.get(), request, false);
        QApplication::processEvents();
        board.drawImage(QPoint(kPhone.width() + 16, 24), grab(phone.window.get()));
    }
    board.end();
    return pair;
}

} // namespace

// The environment is set before QApplication is constructed, so it starts on the offscreen
// platform and with the temporary home.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawn with a settings store of their own, never the user's.
    QTemporaryDir home;
    qputenv("PLOVIK_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: plovik_toolkitsheet <folder>\n");
        return 2;
    }
    QDir out(args[1]);
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // Styling follows a phone-width, non-pad, light-mode screen, whatever the host machine is.
    StyleInputs::setPadOverride(false);
    StyleInputs::setDarkModeOverride(false);
    StyleInputs::setScreenWidthOverride(kPhone.width());

    struct Variant
    {
        qint64 skin;
        qint64 tabbar; // USERDEF_SETTINGS_TABBARCOLOR_TYPE: 1 is a dark bar
    };
    // Two skins: 0 with the light tab bar and 57 with the dark one.
    const Variant variants[] = {{0, 0}, {57, 1}};
    QList<QImage> pairs;
    for (const Variant &v : variants) {
        // The tab bar setting is applied once per skin, before both of its languages are rendered.
        StyleInputs::setIntegerSetting(QStringLiteral("USERDEF_SETTINGS_TABBARCOLOR_TYPE"), v.tabbar);
        for (bool ja : {false, true}) {
            const QImage pair = renderPair(v.skin, ja);
            const QString name = QStringLiteral("toolkit_%1_%2.png").arg(v.skin).arg(ja ? "ja" : "en");
            if (!pair.save(out.filePath(name), "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                return 1;
            }
            pairs.append(pair);
        }
    }
    // Each pair's logical size, 774 × 695; the sheet has ratio 1, so pairs are drawn downscaled
    // into a 2 × 2 grid where the column is the language (en, ja) and the row is the skin in
    // variant order.
    const QSize cell = pairs.first().deviceIndependentSize().toSize();
    QImage sheet(QSize(cell.width() * 2, cell.height() * 2), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter board(&sheet);
    for (int i = 0; i < pairs.size(); ++i)
        board.drawImage(QRect(QPoint((i % 2) * cell.width(), (i / 2) * cell.height()), cell), pairs[i]);
    board.end();
    return sheet.save(out.filePath(QStringLiteral("toolkit_sheet.png")), "PNG") ? 0 : 1;
}
