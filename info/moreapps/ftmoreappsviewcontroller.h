#pragma once

#include "info/moreapps/ftmoreappscell.h"
#include "info/net/infonetwork.h"
#include "info/net/remoteimages.h"

#include "toolkit/list/listdatasource.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class FTMoreAppsViewController;
class PullControl;
class SectionedList;

// What the more-apps list tells its presenter; every call is optional.
class FTMoreAppsViewControllerDelegate
{
public:
    virtual ~FTMoreAppsViewControllerDelegate() = default;
    virtual void willDismissMoreAppsViewController(FTMoreAppsViewController * /*list*/) {}
    virtual void didDismissMoreAppsViewController(FTMoreAppsViewController * /*list*/) {}
    virtual void moreAppsViewControllerDidSelectApp(FTMoreAppsViewController * /*list*/, qint64 /*trackId*/) {}
};

// The maker's other applications as the store's lookup service reports
// them: one row each (FTMoreAppsCell) with icon, name, developer, stars and,
// by the description type, nothing more (0), the description (1) or up to two
// screenshots (2). A tap on a row or its button opens the application's
// store page (the store's web address, with the affiliate and campaign
// tokens in its query). The spinning pull control is in sight while a lookup
// runs, the first one too; a pull repeats the lookup; a failed lookup keeps
// the rows and says above them that the list could not be loaded. Closing by
// Done, Esc or the window aborts every reply.
class FTMoreAppsViewController : public QWidget, public ListDataSource, public FTMoreAppsCellDelegate
{
public:
    static constexpr int kDefaultRowHeight = 84;
    // This application's identifier in the store's records: never listed.
    static inline const QString kOwnBundleId = QStringLiteral("plovik.derur");

    FTMoreAppsViewController(const QString &developerId, int descriptionType,
                             FTMoreAppsViewControllerDelegate *delegate, QWidget *parent = nullptr);
    FTMoreAppsViewController(const QStringList &appIds, int descriptionType,
                             FTMoreAppsViewControllerDelegate *delegate, QWidget *parent = nullptr);
    ~FTMoreAppsViewController() override;

    void generateDatasource();
    static QString getUserCountry();
    void showStoreForAppId(qint64 trackId);
    // The store page of an application; nullopt while the store's address is unset.
    static std::optional<QUrl> storePageFor(qint64 trackId);
    void buttonDonePressed();
    void handleSizeChange(QSize size);

    void setShowPrice(bool show) { m_showPrice = show; }
    bool showPrice() const { return m_showPrice; }
    void setShowActionButton(bool show) { m_showActionButton = show; }
    bool showActionButton() const { return m_showActionButton; }
    int descriptionType() const { return m_descriptionType; }
    FTMoreAppsViewControllerDelegate *delegate() const { return m_delegate; }
    QString developerName() const { return m_developerName; }
    QStringList appIds() const { return m_appIds; }
    const QList<QJsonObject> &datasource() const { return m_datasource; }
    const QHash<int, double> &heightsDict() const { return m_heightsDict; }
    SectionedList *tableView() const { return m_tableView; }
    PullControl *refControl() const { return m_refControl; }
    bool isClosed() const { return m_closed; }
    // Whether the last lookup failed (the list says so above its rows).
    bool lookupFailed() const { return m_lookupFailed; }
    int pendingRequests() const { return m_network.pendingCount() + m_images.pendingCount(); }
    // Whether rows show their separators (single line) or not.
    bool showsSeparators() const { return m_separators; }

    // ListDataSource.
    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &indexPath) const override;
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;

    // FTMoreAppsCellDelegate.
    void moreAppsCellButtonPressed(FTMoreAppsCell *cell, QAbstractButton *button) override;
    void moreAppsCellHeightCalculated(FTMoreAppsCell *cell, double height, int tag) override;

    // The height a row answers from the cache and the view's size.
    static double heightFor(const QHash<int, double> &heights, int row, QSize viewSize);
    // Whether a reported height differs from the cached one, both rounded
    // to whole points (halves away from zero, in single precision).
    static bool isNewHeight(const QHash<int, double> &heights, int row, double height);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FTMoreAppsViewController(int descriptionType, FTMoreAppsViewControllerDelegate *delegate, QWidget *parent);
    void viewDidLoad();
    void handleReply(const FetchReply &reply);
    void fillRow(FTMoreAppsCell *cell, int row);
    void didSelectRow(const IndexPath &indexPath);
    void reloadLater();

    bool m_showPrice = false;
    bool m_showActionButton = true;
    int m_descriptionType = 0;
    FTMoreAppsViewControllerDelegate *m_delegate = nullptr;
    SectionedList *m_tableView = nullptr;
    QList<QJsonObject> m_datasource;
    QString m_developerName;
    QStringList m_appIds;
    PullControl *m_refControl = nullptr;
    QHash<int, double> m_heightsDict;
    InfoNetwork m_network;
    RemoteImages m_images;
    bool m_loaded = false;
    bool m_closed = false;
    bool m_separators = true;
    bool m_lookupFailed = false;
};
