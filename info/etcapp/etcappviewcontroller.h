#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class ImageView;
class SubScreenToolbar;
class ToolbarItem;
class QLabel;
class QPushButton;

// A fixed page for two other applications of the maker: name, description
// and icon of each, and a button that opens its page in the store (the
// store's web address from InfoEndpoints; without one, the offline toast).
// No screen of the application opens it; a close button dismisses it.
class EtcAppViewController : public QWidget
{
public:
    struct Entry
    {
        QString name;
        QString description; // in Japanese
        QString icon;        // an image name of the application's art
        QString pageName;    // the store page's name
        QString storeId;     // the store's identifier
    };
    static const Entry &entry(int index);

    explicit EtcAppViewController(QWidget *parent = nullptr);

    // The entry's store page; nullopt while the store's address is unset.
    static std::optional<QUrl> storeAddress(const Entry &entry);
    void openStore(int index);
    void tapClose();

    QLabel *lblTitle() const { return m_lblTitle; }
    QLabel *lblAppTitle(int index) const { return m_rows[index].name; }
    QLabel *lblDitail(int index) const { return m_rows[index].detail; }
    ImageView *ivIcon(int index) const { return m_rows[index].icon; }
    QPushButton *btnItunes(int index) const { return m_rows[index].store; }
    ToolbarItem *closeButton() const { return m_close; }

    static bool automaticallyAdjustsScrollViewInsets() { return true; }

private:
    struct Row
    {
        QLabel *name = nullptr;
        QLabel *detail = nullptr;
        ImageView *icon = nullptr;
        QPushButton *store = nullptr;
    };
    QWidget *makeRow(int index);

    SubScreenToolbar *m_toolbar;
    QLabel *m_lblTitle;
    ToolbarItem *m_close;
    Row m_rows[2];
};
