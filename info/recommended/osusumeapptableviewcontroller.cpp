#include "info/recommended/osusumeapptableviewcontroller.h"

#include "info/recommended/osusumeappcell.h"
#include "info/widgets/infolook.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/randomsource.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/userdefmanager.h"

#include <QBuffer>
#include <QLabel>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// In the standard user defaults: the last good list in its shuffled order,
// and the icons by address (PNG data as base64 text).
const QString kListKey = QStringLiteral("UD_OSUSUMELIST_KEY");
const QString kImagesKey = QStringLiteral("UD_OSUSUMEIMG_KEY");

std::shared_ptr<KeyValueStore> standardDefaults()
{
    return UserDefManager::sharedManager()->userDefault();
}

QByteArray pngOf(const QImage &image)
{
    const int side = OsusumeAppTableViewController::kStoredIconSide;
    const QImage kept = image.width() > side || image.height() > side
                            ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kept.save(&buffer, "PNG");
    return bytes;
}

} // namespace

OsusumeAppTableViewController::OsusumeAppTableViewController(QWidget *parent)
    : BaseTableViewController(parent), m_network(this), m_images(this)
{
    InfoLook::applyTo(this);
    tableView()->setDefaultRowHeight(kRowHeight);
    connect(tableView(), &SectionedList::rowTapped, this, [this](const IndexPath &path) { didSelectRow(path); });
}

void OsusumeAppTableViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    const std::optional<QVariantMap> icons = standardDefaults()->dictionaryForKey(kImagesKey);
    for (auto it = icons ? icons->cbegin() : QVariantMap::const_iterator(); icons && it != icons->cend(); ++it)
        m_dicImages.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
    getJSON();
    // Whether the screen was pushed is known once the stack has taken it.
    QPointer<OsusumeAppTableViewController> self = this;
    MainThread::later([self] {
        if (!self)
            return;
        NavigationStack *stack = NavigationStack::of(self);
        if (!stack || stack->presentedScreen() == self)
            self->addOwnTopBar();
    });
}

void OsusumeAppTableViewController::addOwnTopBar()
{
    if (m_toolbar)
        return;
    m_toolbar = new SubScreenToolbar(this);
    m_closeItem = m_toolbar->addCancelItem();
    m_toolbar->addFlexibleSpace();
    connect(m_closeItem, &QAbstractButton::clicked, this, [this] { tapClose(); });
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    box->insertWidget(0, m_toolbar);
}

std::optional<QUrl> OsusumeAppTableViewController::listAddress()
{
    const QString member = InfoEndpoints::text(InfoEndpoints::Text::RecommendedMemberId);
    if (member.isEmpty())
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("member"), member);
    query.addQueryItem(QStringLiteral("id"), QStringLiteral("plovik_derur"));
    query.addQueryItem(QStringLiteral("v"), QStringLiteral(PLOVIK_VERSION_STRING));
    return InfoEndpoints::address(InfoEndpoints::Address::RecommendedList, QStringLiteral("/app/index.php"), query);
}

void OsusumeAppTableViewController::getJSON()
{
    // The last good list at once; a good reply replaces it.
    m_arDataSrc = OsusumeList::fromStored(standardDefaults()->value(kListKey));
    tableView()->reloadData();
    const std::optional<QUrl> address = listAddress();
    if (!address) {
        InfoEndpoints::reportOffline();
        return;
    }
    m_network.get(*address, InfoNetwork::kJsonCap, [this](const FetchReply &reply) {
        if (!reply.isSuccess())
            return;
        std::optional<QList<OsusumeEntry>> entries = OsusumeList::parse(reply.body, m_exlID);
        if (!entries)
            return;
        OsusumeList::shuffle(*entries, [](int bound) { return RandomSource::bounded(0, bound - 1); });
        m_arDataSrc = *entries;
        standardDefaults()->setValue(kListKey, OsusumeList::toStored(m_arDataSrc));
        standardDefaults()->synchronize();
        tableView()->reloadData();
    });
}

OsusumeTexts OsusumeAppTableViewController::getTargetLangDic(const IndexPath &indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= m_arDataSrc.size())
        return {};
    return OsusumeList::textsFor(m_arDataSrc.at(indexPath.row), OsusumeList::deviceLanguageCode());
}

int OsusumeAppTableViewController::numberOfRows(int section) const
{
    return section == 0 ? int(m_arDataSrc.size()) : 0;
}

int OsusumeAppTableViewController::headerHeight(int section) const
{
    return section == 0 && m_arDataSrc.isEmpty() ? 28 : 0;
}

QWidget *OsusumeAppTableViewController::headerAt(SectionedList &, int section)
{
    if (headerHeight(section) == 0)
        return nullptr;
    auto *header = new QLabel(L(QStringLiteral("No Data")));
    header->setTextFormat(Qt::PlainText);
    header->setContentsMargins(15, 0, 15, 0);
    header->setFont(InfoLook::font(13, true));
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, InfoLook::secondaryText());
    header->setPalette(palette);
    return header;
}

ListRow *OsusumeAppTableViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    auto *cell = static_cast<OsusumeAppCell *>(list.dequeueReusableRow(OsusumeAppCell::kReuseIdentifier));
    if (!cell)
        cell = new OsusumeAppCell;
    const OsusumeTexts texts = getTargetLangDic(indexPath);
    cell->setTexts(texts);
    loadIcon(cell, texts.icon);
    return cell;
}

void OsusumeAppTableViewController::loadIcon(OsusumeAppCell *cell, const QString &address)
{
    if (const auto cached = m_dicImages.constFind(address); cached != m_dicImages.cend()) {
        const QImage icon = RemoteImages::decode(*cached);
        if (!icon.isNull()) {
            m_images.setImage(cell->iconView(), QUrl()); // forget what the reused row waited for
            cell->iconView()->setImage(icon);
            return;
        }
        // Kept data that is no picture is dropped, and the icon asked for again.
        storeIcon(address, QImage());
    }
    if (address.isEmpty()) {
        m_images.setImage(cell->iconView(), QUrl());
        return;
    }
    QPointer<OsusumeAppTableViewController> self = this;
    m_images.setImage(cell->iconView(), QUrl(address), [self, address](const QImage &image) {
        if (self)
            self->storeIcon(address, image);
    });
}

void OsusumeAppTableViewController::storeIcon(const QString &address, const QImage &image)
{
    m_dicImages.remove(address);
    if (!image.isNull())
        m_dicImages.insert(address, pngOf(image));
    QVariantMap stored;
    for (auto it = m_dicImages.cbegin(); it != m_dicImages.cend(); ++it)
        stored.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    standardDefaults()->setValue(kImagesKey, stored);
}

void OsusumeAppTableViewController::didSelectRow(const IndexPath &indexPath)
{
    tableView()->deselect();
    const QUrl url(getTargetLangDic(indexPath).url, QUrl::StrictMode);
    // Only web pages of the secure web: no other scheme is opened from a list off the network.
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        UrlOpening::open(url);
}

void OsusumeAppTableViewController::tapClose()
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, true);
    else if (isWindow())
        close();
}
