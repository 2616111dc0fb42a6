#include "settings/skins/settingstyleviewcont.h"

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/host/settingsappdelegate.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/style/skinfont.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>

#include <algorithm>

namespace {

constexpr int kRowHeightPhone = 44;
constexpr int kRowHeightPad = 88;
constexpr int kHeaderHeight = 40;
constexpr int kDesignerHeaderHeight = 44;
constexpr int kHeaderWidth = 310;
constexpr int kHeaderX = 10;
constexpr int kLabelX = 21;
constexpr int kLabelWidth = 299;
constexpr int kMaxLines = 3;
constexpr int kSubtitleGap = 8;
constexpr int kPreviewWidthPhone = 320;
constexpr int kPadMargin = 88;
constexpr int kNameXPhone = 126;
constexpr int kNameXPad = 256;
constexpr int kNameY = -3;
constexpr qreal kNameFontSize = 12.5;
// Tags of a preview row's picture and name.
constexpr int kPictureTag = 1;
constexpr int kNameTag = 2;

// Preview pictures by skin: the phone's, then the tablet's.
const QHash<qint64, std::pair<QString, QString>> &previews()
{
    static const QHash<qint64, std::pair<QString, QString>> images = [] {
        QHash<qint64, std::pair<QString, QString>> map;
        const auto both = [&map](qint64 id, const char *name) {
            map.insert(id, {QString::fromUtf8(name), QString::fromUtf8(name)});
        };
        const auto split = [&map](qint64 id, const char *phone, const char *pad) {
            map.insert(id, {QString::fromUtf8(phone), QString::fromUtf8(pad)});
        };
        both(50, "Flat_blue.png");
        both(51, "Flat_red.png");
        both(52, "Flat_yellow.png");
        both(53, "Flat_black.png");
        both(58, "Flat_black2.png");
        both(54, "Flat_green.png");
        both(55, "Flat_pink.png");
        both(56, "Flat_gray.png");
        split(6, "grid_buy_parts_orenge.png", "grid_orange_ipad.png");
        split(9, "grid_buy_parts_yellow.png", "grid_yellow_ipad.png");
        split(10, "grid_buy_parts_green.png", "grid_green_ipad.png");
        split(11, "grid_buy_parts_blue.png", "grid_blue_ipad.png");
        split(8, "grid_buy_parts_black.png", "grid_black_ipad.png");
        split(7, "grid_buy_parts_gray.png", "grid_gray_ipad.png");
        split(20, "qd_bnr_bird_normal.png", "qd_1_ipad.png");
        split(21, "qd_bnr_squirrel_normal.png", "qd_2_ipad.png");
        both(41, "fabric_cell_black.png");
        both(40, "fabric_cell_gray.png");
        both(42, "fabric_cell_brown.png");
        both(15, "Basic_y.png");
        both(16, "Basic_n.png");
        both(17, "Basic_r.png");
        both(18, "Basic_p.png");
        both(19, "Basic_t.png");
        split(31, "Minimal_1段目.png", "minimal_1_ipad.png");
        split(32, "Minimal_2段目.png", "minimal_2_ipad.png");
        split(30, "Minimal購入画面3.png", "minimal_3_ipad.png");
        return map;
    }();
    return images;
}

QLabel *headerLabel(QWidget *parent, const QRect &frame, const SkinFont &font, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font.font());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // In the list's viewport a child would take the Base role's text colour.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Text that stops after its third line.
QString withinLines(QLabel *label, const QString &text)
{
    const QFontMetrics metrics(label->font());
    const QRect room(0, 0, label->width(), metrics.lineSpacing() * kMaxLines);
    if (metrics.boundingRect(room, Qt::TextWordWrap, text).height() <= room.height())
        return text;
    QString cut = text;
    while (!cut.isEmpty() && metrics.boundingRect(room, Qt::TextWordWrap, cut + QStringLiteral("…")).height() >
                                 room.height())
        cut.chop(1);
    return cut + QStringLiteral("…");
}

QColor placeholderColour()
{
    return StyleManager::sharedManager().isDarkMode() ? QColor(0x8e, 0x8e, 0x93) : QColor(0x6d, 0x6d, 0x72);
}

} // namespace

SettingStyleViewCont::SettingStyleViewCont(SettingsAppDelegate &host, QWidget *parent)
    : SettingsTableScreen(parent), m_host(host), m_arStyles0{0, 57}, m_arStyles_FLAT{50, 51, 52, 53, 58, 54, 55, 56},
      m_arStyles1{6, 9, 10, 11, 8, 7}, m_arStyles2_qodo{20, 21}, m_arStyles_fabric{41, 40, 42},
      m_arStyles_basic{15, 16, 17, 18, 19}, m_arStyles_Minimal{31, 32, 30}, m_arStyles_old{4, 1, 13, 14}
{
    setWindowTitle(L(QStringLiteral("SETTINGS_STYLE_SELECT")));
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_WILL_ENTER_FOREGROUND,
                                                    [this](const QVariantMap &) { reloadVisibleCells(); });
}

SettingStyleViewCont::~SettingStyleViewCont()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

const QList<qint64> &SettingStyleViewCont::stylesOf(int section) const
{
    static const QList<qint64> none;
    switch (section) {
    case Basic0: return m_arStyles0;
    case Flat: return m_arStyles_FLAT;
    case Grid: return m_arStyles1;
    case Designer: return m_arStyles2_qodo;
    case Fabric: return m_arStyles_fabric;
    case Colors: return m_arStyles_basic;
    case Minimal: return m_arStyles_Minimal;
    case Old: return m_arStyles_old;
    default: return none;
    }
}

bool SettingStyleViewCont::isPreviewSection(int section)
{
    return section > Basic0 && section < Old;
}

QString SettingStyleViewCont::previewImage(qint64 styleType, bool pad)
{
    const auto found = previews().constFind(styleType);
    if (found == previews().constEnd())
        return {};
    return pad ? found->second : found->first;
}

int SettingStyleViewCont::numberOfRows(int section) const
{
    return int(stylesOf(section).size()) + (section == Flat ? 1 : 0);
}

int SettingStyleViewCont::rowHeight(const IndexPath &) const
{
    return StyleInputs::isPad() ? kRowHeightPad : kRowHeightPhone;
}

int SettingStyleViewCont::headerHeight(int section) const
{
    return section == Designer ? kDesignerHeaderHeight : kHeaderHeight;
}

QWidget *SettingStyleViewCont::headerAt(SectionedList &, int section)
{
    const auto b = [](const char *title, const char *subtitle, qreal offset) {
        return createHeaderB(L(QString::fromLatin1(title)), L(QString::fromLatin1(subtitle)), offset);
    };
    switch (section) {
    case Basic0: return createHeaderA(L(QStringLiteral("SETTINGS_STYLE_SELECT_MESSAGE")));
    case Flat: return b("SETTINGS_STYLE_SELECT_HEADT_FLAT", "SETTINGS_STYLE_SELECT_HEADS_FLAT", 65);
    case Grid: return b("SETTINGS_STYLE_SELECT_HEADT_GRID", "SETTINGS_STYLE_SELECT_HEADS_GRID", 50);
    case Designer: return createDesignerHeader();
    case Fabric: return b("SETTINGS_STYLE_SELECT_HEADT_fabric", "SETTINGS_STYLE_SELECT_HEADS_fabric", 85);
    case Colors: return b("SETTINGS_STYLE_SELECT_HEADT_BASIC", "SETTINGS_STYLE_SELECT_HEADS_BASIC", 65);
    case Minimal: return b("SETTINGS_STYLE_SELECT_HEADT_MINIMAL", "SETTINGS_STYLE_SELECT_HEADS_MINIMAL", 85);
    case Old: return createHeaderB(QStringLiteral("OLD SKINS"), QString(), 0);
    default: return nullptr;
    }
}

QWidget *SettingStyleViewCont::createHeaderA(const QString &text)
{
    auto *holder = new QWidget;
    auto *view = new QWidget(holder);
    view->setGeometry(kHeaderX, 0, kHeaderWidth, kHeaderHeight);
    QLabel *label = headerLabel(view, QRect(kLabelX, 0, kLabelWidth, kHeaderHeight),
                                SkinFont{QStringLiteral("Helvetica-Bold"), 20},
                                StyleManager::sharedManager().isDarkMode() ? Qt::white : Qt::black);
    label->setText(withinLines(label, text));
    return holder;
}

QWidget *SettingStyleViewCont::createHeaderB(const QString &title, const QString &subtitle, qreal subTitleOffSet)
{
    auto *holder = new QWidget;
    auto *view = new QWidget(holder);
    view->setGeometry(kHeaderX, 0, kHeaderWidth, kHeaderHeight);
    const QColor colour = placeholderColour();
    QLabel *titleLabel = headerLabel(view, QRect(kLabelX, 1, kLabelWidth, kHeaderHeight),
                                     SkinFont{QStringLiteral("Helvetica-Bold"), 20}, colour);
    titleLabel->setText(withinLines(titleLabel, title));
    // The subtitle keeps its offset unless the title, in the face drawn here, reaches past it.
    const int titleEnd = title.isEmpty() ? 0 : QFontMetrics(titleLabel->font()).horizontalAdvance(titleLabel->text());
    const int offset = std::max(qRound(subTitleOffSet), titleEnd > 0 ? titleEnd + kSubtitleGap : 0);
    QLabel *subtitleLabel = headerLabel(view, QRect(kLabelX + offset, 5, std::max(0, kLabelWidth - offset), kHeaderHeight),
                                        SkinFont{QStringLiteral("HiraKakuProN-W6"), 18}, colour);
    subtitleLabel->setText(withinLines(subtitleLabel, subtitle));
    return holder;
}

QWidget *SettingStyleViewCont::createDesignerHeader()
{
    auto *holder = new QWidget;
    auto *button = new QPushButton(holder);
    button->setObjectName(QStringLiteral("designerHeaderButton"));
    button->setGeometry(0, 0, kPreviewWidthPhone, kDesignerHeaderHeight);
    button->setFlat(true);
    button->setProperty("tag", kDesignerButtonTag);
    ImageStore &images = ImageStore::sharedInstance();
    const QImage normal = images.imageNamed(QStringLiteral("qd_btn_header_normal.png"));
    const QImage highlighted = images.imageNamed(QStringLiteral("qd_btn_header_highlighted.png"));
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(highlighted), QIcon::Active, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(QSize(kPreviewWidthPhone, kDesignerHeaderHeight));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    connect(button, &QPushButton::released, this, [this, button] { showActionSheet(button); });
    return holder;
}

ListRow *SettingStyleViewCont::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    const int section = indexPath.section;
    // One pool a section: a row only ever comes back in its own group.
    SettingsCell *cell = dequeueCell(list, QStringLiteral("Cell %1").arg(section));
    cell->setImage({});
    cell->setAccessoryView(nullptr);
    if (section == Flat && indexPath.row == backgroundColorRow()) {
        cell->textLabel()->setText(L(QStringLiteral("BackgroundColor")));
        cell->setAccessoryType(SettingsCell::AccessoryType::None);
        return cell;
    }
    const qint64 selected = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
    const qint64 styleType = stylesOf(section).value(indexPath.row, -1);
    if (isPreviewSection(section)) {
        cell->textLabel()->setText(QString());
        fillPreview(*cell, styleType);
    } else {
        cell->textLabel()->setText(StyleManager::getStyleName(styleType));
    }
    cell->setAccessoryType(styleType == selected ? SettingsCell::AccessoryType::Checkmark
                                                 : SettingsCell::AccessoryType::None);
    return cell;
}

void SettingStyleViewCont::fillPreview(SettingsCell &cell, qint64 styleType)
{
    const bool pad = StyleInputs::isPad();
    const int height = pad ? kRowHeightPad : kRowHeightPhone;
    const int width = tableView()->viewport()->width();
    cell.resize(width, height);
    auto *picture = qobject_cast<QLabel *>(cell.viewWithTag(kPictureTag));
    if (!picture) {
        picture = new QLabel;
        picture->setObjectName(QStringLiteral("preview"));
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        cell.addTaggedView(picture, kPictureTag);
    }
    picture->setGeometry(0, 0, pad ? width - kPadMargin : kPreviewWidthPhone, height);
    const QImage image = ImageStore::sharedInstance().imageNamed(previewImage(styleType, pad));
    picture->setPixmap(QPixmap::fromImage(image));
    picture->lower();
    picture->show();
    auto *name = qobject_cast<QLabel *>(cell.viewWithTag(kNameTag));
    if (!name) {
        name = new QLabel;
        name->setObjectName(QStringLiteral("skinName"));
        name->setTextFormat(Qt::PlainText);
        name->setFont(SkinFont{QStringLiteral("HiraKakuProN-W6"), kNameFontSize}.font());
        name->setAttribute(Qt::WA_TranslucentBackground);
        // Black on the picture's pale ground, whatever the appearance.
        name->setForegroundRole(QPalette::WindowText);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        name->setPalette(palette);
        cell.addTaggedView(name, kNameTag);
    }
    const int nameX = pad ? kNameXPad : kNameXPhone;
    name->setGeometry(nameX, kNameY, width - nameX, height);
    name->setText(StyleManager::getStyleName(styleType));
    name->show();
}

void SettingStyleViewCont::didSelectRow(const IndexPath &indexPath)
{
    if (indexPath.section == Flat && indexPath.row == backgroundColorRow()) {
        openBackgroundColorChooser();
        return;
    }
    const QList<qint64> &styles = stylesOf(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= styles.size())
        return;
    UserDefManager::sharedManager()->setInteger(styles.at(indexPath.row), SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
    // The host may rebuild what stands under this page.
    QPointer<SettingStyleViewCont> self(this);
    m_host.allResetStyle();
    m_host.allEventReload();
    if (self) {
        if (NavigationStack *stack = NavigationStack::of(self))
            stack->close(self, true);
    }
}

void SettingStyleViewCont::openBackgroundColorChooser()
{
    auto *chooser = new SettingSelectBaseViewController(m_host);
    chooser->setWindowTitle(L(QStringLiteral("BackgroundColor")));
    chooser->setArDataSource({L(QStringLiteral("BLACK")), L(QStringLiteral("WHITE")), L(QStringLiteral("GRAY"))});
    chooser->setStUserDefKey(SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR);
    if (CommonLangTools::isJa())
        chooser->setHeadMessage(QStringLiteral("フラットスキンの背景色を選択"));
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->push(chooser, true);
    else
        delete chooser;
}

void SettingStyleViewCont::viewDidAppear()
{
    SettingsTableScreen::viewDidAppear();
    showNavigationBar();
}

void SettingStyleViewCont::reloadVisibleCells()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

void SettingStyleViewCont::showActionSheet(QWidget *sender)
{
    if (!sender || sender->property("tag").toInt() != kDesignerButtonTag)
        return;
    AlertRequest sheet;
    sheet.kind = AlertRequest::Kind::ActionSheet;
    sheet.title = InfoEndpoints::text(InfoEndpoints::Text::DesignFirmName);
    QPointer<SettingStyleViewCont> self(this);
    sheet.actions = {
        {L(QStringLiteral("goiTunes")), AlertAction::Style::Default, [self] { if (self) self->spa_QD_Apps(); }},
        {L(QStringLiteral("goWeb")), AlertAction::Style::Default, [self] { if (self) self->spa_QD_Web(); }},
        {L(QStringLiteral("cancel")), AlertAction::Style::Cancel, {}},
    };
    sheet.sourceView = this;
    sheet.sourceRect = QRect(width() / 2, height() / 2, 1, 1);
    AlertPresenter::current().present(this, sheet);
}

void SettingStyleViewCont::spa_QD_Apps()
{
    const QString designer = InfoEndpoints::text(InfoEndpoints::Text::DesignerName);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("media"), QStringLiteral("software"));
    query.addQueryItem(QStringLiteral("submit"), QStringLiteral("media"));
    query.addQueryItem(QStringLiteral("term"), QString::fromLatin1(QUrl::toPercentEncoding(designer)));
    std::optional<QUrl> url = InfoEndpoints::address(InfoEndpoints::Address::StoreSearch);
    if (url)
        url->setQuery(query);
    if (!url || designer.isEmpty()) {
        InfoEndpoints::reportOffline();
        return;
    }
    UrlOpening::open(*url);
}

void SettingStyleViewCont::spa_QD_Web()
{
    const std::optional<QUrl> url = InfoEndpoints::address(InfoEndpoints::Address::DesignerSite);
    if (!url) {
        InfoEndpoints::reportOffline();
        return;
    }
    UrlOpening::open(*url);
}
