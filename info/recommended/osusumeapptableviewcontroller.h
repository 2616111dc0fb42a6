#pragma once

#include "info/net/infonetwork.h"
#include "info/net/remoteimages.h"
#include "info/recommended/osusumelist.h"

#include "toolkit/controls/basetableviewcontroller.h"

#include <QHash>
#include <QUrl>

#include <optional>

class SubScreenToolbar;
class ToolbarItem;

// The recommended applications: a list of icon, name and description that
// the list service sends in the user's language. The last good list shows
// at once, in its stored order; one fetch per opening replaces it (newly
// shuffled) when the service answers with a list document, and leaves it
// otherwise. Icons are downloaded once and kept as PNG data. A tap opens the
// entry's https address. Outside a navigation stack's pushed screens the
// screen has a top bar of its own with a close item.
class OsusumeAppTableViewController : public BaseTableViewController
{
public:
    static constexpr int kRowHeight = 90;
    // The largest side an icon is kept at.
    static constexpr int kStoredIconSide = 160;

    explicit OsusumeAppTableViewController(QWidget *parent = nullptr);

    // The entry to leave out; set before the screen first shows.
    void setExlID(const QString &key) { m_exlID = key; }
    QString exlID() const { return m_exlID; }

    // The list service's address for this application, or nullopt offline.
    static std::optional<QUrl> listAddress();
    void getJSON();
    OsusumeTexts getTargetLangDic(const IndexPath &indexPath) const;
    const QList<OsusumeEntry> &arDataSrc() const { return m_arDataSrc; }
    int pendingRequests() const { return m_network.pendingCount() + m_images.pendingCount(); }
    void tapClose();
    ToolbarItem *closeItem() const { return m_closeItem; }

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &) const override { return kRowHeight; }
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;

protected:
    void viewDidLoad() override;

private:
    void addOwnTopBar();
    void loadIcon(class OsusumeAppCell *cell, const QString &address);
    void storeIcon(const QString &address, const QImage &image);
    void didSelectRow(const IndexPath &indexPath);

    QString m_exlID;
    QList<OsusumeEntry> m_arDataSrc;
    // Icon address -> PNG data.
    QHash<QString, QByteArray> m_dicImages;
    InfoNetwork m_network;
    RemoteImages m_images;
    SubScreenToolbar *m_toolbar = nullptr;
    ToolbarItem *m_closeItem = nullptr;
};
