#include "info/moreapps/ftmoreappsviewcontroller.h"

#include "info/moreapps/ftbuttoncell.h"
#include "info/moreapps/ftmoreappsnavigationcontroller.h"
#include "info/moreapps/moreappslookup.h"
#include "info/widgets/infolook.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/style/styleinputs.h"

#include "core/foundation/localizer.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLabel>
#include <QResizeEvent>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace {

double ratingOf(const QJsonObject &record)
{
    const QLatin1String current("averageUserRatingForCurrentVersion");
    return record.value(record.contains(current) ? current : QLatin1String("averageUserRating")).toDouble();
}

int ratingCountOf(const QJsonObject &record)
{
    const QLatin1String current("userRatingCountForCurrentVersion");
    return record.value(record.contains(current) ? current : QLatin1String("userRatingCount")).toInt();
}

qint64 trackIdOf(const QJsonObject &record)
{
    return qint64(record.value(QLatin1String("trackId")).toDouble());
}

// The line that says a lookup failed, above the rows.
constexpr int kFailureMargin = 15;


} // namespace

FTMoreAppsViewController::FTMoreAppsViewController(int descriptionType, FTMoreAppsViewControllerDelegate *delegate,
                                                   QWidget *parent)
    : QWidget(parent), m_descriptionType(descriptionType), m_delegate(delegate), m_network(this), m_images(this)
{
    // The list keeps the light look whatever the application's appearance.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);
}

FTMoreAppsViewController::FTMoreAppsViewController(const QString &developerId, int descriptionType,
                                                   FTMoreAppsViewControllerDelegate *delegate, QWidget *parent)
    : FTMoreAppsViewController(descriptionType, delegate, parent)
{
    m_developerName = QString::fromLatin1(QUrl::toPercentEncoding(developerId));
}

FTMoreAppsViewController::FTMoreAppsViewController(const QStringList &appIds, int descriptionType,
                                                   FTMoreAppsViewControllerDelegate *delegate, QWidget *parent)
    : FTMoreAppsViewController(descriptionType, delegate, parent)
{
    m_appIds = appIds;
}

FTMoreAppsViewController::~FTMoreAppsViewController()
{
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

void FTMoreAppsViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    viewDidLoad();
    handleSizeChange(size());
}

void FTMoreAppsViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_loaded)
        handleSizeChange(event->size());
}

void FTMoreAppsViewController::viewDidLoad()
{
    if (auto *sheet = dynamic_cast<FTMoreAppsNavigationController *>(NavigationStack::of(this))) {
        QPointer<FTMoreAppsViewController> self = this;
        sheet->setDoneButton([self] {
            if (self)
                self->buttonDonePressed();
        });
    }
    m_tableView = new SectionedList(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tableView->setDefaultRowHeight(kDefaultRowHeight);
    m_refControl = new PullControl;
    m_tableView->setPullControl(m_refControl);
    connect(m_refControl, &PullControl::triggered, this, [this] { generateDatasource(); });
    connect(m_tableView, &SectionedList::rowTapped, this, [this](const IndexPath &path) { didSelectRow(path); });
    m_tableView->setDataSource(this);
    generateDatasource();
}

QString FTMoreAppsViewController::getUserCountry()
{
    return MoreAppsLookup::userCountry();
}

void FTMoreAppsViewController::generateDatasource()
{
    if (m_closed)
        return;
    QPointer<FTMoreAppsViewController> self = this;
    MainThread::later([self] {
        if (self && !self->m_closed && self->m_refControl && !self->m_refControl->isRefreshing())
            self->m_refControl->beginRefreshing();
    });
    const std::optional<QUrl> address = MoreAppsLookup::address({m_developerName, m_appIds}, getUserCountry());
    if (!address) {
        InfoEndpoints::reportOffline();
        MainThread::later([self] {
            if (!self || !self->m_refControl)
                return;
            self->m_lookupFailed = true;
            self->m_refControl->endRefreshing();
            self->m_tableView->reloadData();
        });
        return;
    }
    m_network.get(*address, InfoNetwork::kJsonCap, [this](const FetchReply &reply) { handleReply(reply); });
}

void FTMoreAppsViewController::handleReply(const FetchReply &reply)
{
    if (m_closed)
        return;
    if (std::optional<QList<QJsonObject>> rows =
            MoreAppsLookup::rowsFromReply(reply, !m_developerName.isEmpty(), StyleInputs::isPad(), kOwnBundleId))
        m_datasource = *rows;
    m_lookupFailed = !reply.isSuccess();
    m_refControl->endRefreshing();
    m_tableView->reloadData();
}

int FTMoreAppsViewController::numberOfRows(int section) const
{
    return section == 0 ? int(m_datasource.size()) : 0;
}

double FTMoreAppsViewController::heightFor(const QHash<int, double> &heights, int row, QSize viewSize)
{
    const auto cached = heights.constFind(row);
    if (cached != heights.cend() && viewSize.width() < viewSize.height())
        return double(float(*cached));
    return kDefaultRowHeight;
}

bool FTMoreAppsViewController::isNewHeight(const QHash<int, double> &heights, int row, double height)
{
    const auto cached = heights.constFind(row);
    return cached == heights.cend() || std::round(float(*cached)) != std::round(float(height));
}

int FTMoreAppsViewController::rowHeight(const IndexPath &indexPath) const
{
    return int(std::lround(heightFor(m_heightsDict, indexPath.row, size())));
}

int FTMoreAppsViewController::headerHeight(int section) const
{
    if (section != 0 || !m_lookupFailed || !m_tableView)
        return 0;
    const QRect text = QFontMetrics(InfoLook::font(13))
                           .boundingRect(QRect(0, 0, std::max(1, m_tableView->viewport()->width() - 2 * kFailureMargin), 10000),
                                         Qt::TextWordWrap | Qt::AlignHCenter, L(QStringLiteral("MOREAPPS_LOOKUP_FAILED")));
    return text.height() + 2 * kFailureMargin;
}

QWidget *FTMoreAppsViewController::headerAt(SectionedList &, int section)
{
    if (headerHeight(section) == 0)
        return nullptr;
    auto *header = new QLabel(L(QStringLiteral("MOREAPPS_LOOKUP_FAILED")));
    header->setTextFormat(Qt::PlainText);
    header->setWordWrap(true);
    header->setAlignment(Qt::AlignCenter);
    header->setContentsMargins(kFailureMargin, 0, kFailureMargin, 0);
    header->setFont(InfoLook::font(13));
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    header->setPalette(palette);
    return header;
}

ListRow *FTMoreAppsViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    auto *cell = static_cast<FTMoreAppsCell *>(list.dequeueReusableRow(FTMoreAppsCell::kReuseIdentifier));
    if (!cell)
        cell = new FTMoreAppsCell;
    // The row's width before it is filled, so that texts are measured in it.
    cell->resize(list.viewport()->width(), rowHeight(indexPath));
    cell->setDelegate(this);
    cell->setTag(indexPath.row);
    fillRow(cell, indexPath.row);
    return cell;
}

void FTMoreAppsViewController::fillRow(FTMoreAppsCell *cell, int row)
{
    const QJsonObject record = m_datasource.value(row);
    cell->setProperty("plovikTrackId", trackIdOf(record));
    cell->showButton(m_showActionButton);
    cell->setSeparatorVisible(m_separators);

    const bool wide = StyleInputs::isPad();
    const bool landscape = width() > height();
    if (m_descriptionType == 2 && (!landscape || wide)) {
        cell->setSelectionStyleNone(true);
        cell->setDescriptionHeight(0);
    } else {
        cell->setSelectionStyleNone(false);
        if (m_descriptionType == 1)
            cell->setTextDescription(record.value(QLatin1String("description")).toString());
        else
            cell->setDescriptionHeight(0);
    }

    cell->labelTitle()->setText(record.value(QLatin1String("trackName")).toString());
    cell->labelSubtitle()->setText(record.value(QLatin1String("artistName")).toString());
    cell->labelReviewsCount()->setText(QStringLiteral("(%1)").arg(ratingCountOf(record)));
    m_images.setImage(cell->imageViewIcon(), QUrl(record.value(QLatin1String("artworkUrl512")).toString()));
    cell->buttonAction()->setText(m_showPrice ? record.value(QLatin1String("formattedPrice")).toString().toUpper()
                                              : L(QStringLiteral("Get")).toUpper());
    cell->setNumberOfStars(double(float(ratingOf(record))));

    if (m_descriptionType == 2) {
        cell->resetScreenshots();
        const QStringList urls = MoreAppsLookup::screenshotUrls(record, StyleInputs::isPad());
        const qint64 trackId = trackIdOf(record);
        for (int index = 0; index < std::min<qsizetype>(2, urls.size()); ++index) {
            QPointer<FTMoreAppsCell> target = cell;
            m_images.download(QUrl(urls[index]), [target, index, row, trackId](const QImage &image) {
                // A row reused for another application meanwhile keeps its own.
                if (!target || target->tag() != row || target->property("plovikTrackId").toLongLong() != trackId)
                    return;
                if (image.isNull() || image.width() <= 0 || image.height() <= 0)
                    return;
                if (image.width() > image.height()) {
                    if (index == 0)
                        target->setLandscapeScreenshot(image);
                } else {
                    target->setPortraitScreenshot(image, index);
                }
            });
        }
    }
    cell->layoutSubviews();
}

std::optional<QUrl> FTMoreAppsViewController::storePageFor(qint64 trackId)
{
    QUrlQuery query;
    const QString affiliate = InfoEndpoints::text(InfoEndpoints::Text::AffiliateToken);
    const QString campaign = InfoEndpoints::text(InfoEndpoints::Text::CampaignToken);
    if (!affiliate.isEmpty())
        query.addQueryItem(QStringLiteral("at"), affiliate);
    if (!campaign.isEmpty())
        query.addQueryItem(QStringLiteral("ct"), campaign);
    return InfoEndpoints::address(InfoEndpoints::Address::StoreWeb, QStringLiteral("/app/id%1").arg(trackId), query);
}

void FTMoreAppsViewController::showStoreForAppId(qint64 trackId)
{
    const std::optional<QUrl> page = storePageFor(trackId);
    if (!page) {
        InfoEndpoints::reportOffline();
        return;
    }
    UrlOpening::open(*page);
    QPointer<FTMoreAppsViewController> self = this;
    MainThread::later([self, trackId] {
        if (self && self->m_delegate)
            self->m_delegate->moreAppsViewControllerDidSelectApp(self, trackId);
    });
}

void FTMoreAppsViewController::didSelectRow(const IndexPath &indexPath)
{
    m_tableView->deselect();
    if (indexPath.row >= 0 && indexPath.row < m_datasource.size())
        showStoreForAppId(trackIdOf(m_datasource.at(indexPath.row)));
}

void FTMoreAppsViewController::moreAppsCellButtonPressed(FTMoreAppsCell *cell, QAbstractButton *)
{
    const IndexPath path = m_tableView->indexPathForRow(cell);
    if (path.isValid() && path.row < m_datasource.size())
        showStoreForAppId(trackIdOf(m_datasource.at(path.row)));
}

void FTMoreAppsViewController::moreAppsCellHeightCalculated(FTMoreAppsCell *, double reported, int tag)
{
    if (!isNewHeight(m_heightsDict, tag, reported))
        return;
    m_heightsDict.insert(tag, reported);
    if (height() > width())
        reloadLater();
}

void FTMoreAppsViewController::reloadLater()
{
    QPointer<FTMoreAppsViewController> self = this;
    MainThread::later([self] {
        if (self && !self->m_closed && self->height() > self->width())
            self->m_tableView->reloadData();
    });
}

void FTMoreAppsViewController::handleSizeChange(QSize size)
{
    m_separators = !(size.width() < size.height() && m_descriptionType == 2);
    if (m_tableView)
        m_tableView->reloadData();
}

void FTMoreAppsViewController::buttonDonePressed()
{
    if (m_closed)
        return;
    m_closed = true;
    m_network.abortAll();
    m_images.abortAll();
    NotificationCenter::defaultCenter().post(FTMoreAppsCell::kInterruptLoadingKey);
    if (m_delegate)
        m_delegate->willDismissMoreAppsViewController(this);
    QPointer<FTMoreAppsViewController> self = this;
    auto dismissed = [self] {
        if (!self)
            return;
        if (FTMoreAppsViewControllerDelegate *delegate = self->m_delegate)
            delegate->didDismissMoreAppsViewController(self);
        if (self)
            self->m_delegate = nullptr;
    };
    if (auto *sheet = dynamic_cast<FTMoreAppsNavigationController *>(NavigationStack::of(this)))
        sheet->dismissSheet(dismissed);
    else
        MainThread::later(dismissed);
}
