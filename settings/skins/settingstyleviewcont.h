#pragma once

#include "settings/common/settingstablescreen.h"

#include "toolkit/util/util.h"

#include <QList>

class SettingsAppDelegate;
class SettingsCell;

// The choice of the skin: eight groups of skins, most rows a picture of the
// skin under its name, the chosen one with the check mark. A tap stores the
// skin, has every day list take it and reload, and closes the page. The
// flat group ends with the choice of the flat skins' list background; the
// designer group's header opens two links about the designer. Main thread
// only.
class SettingStyleViewCont : public SettingsTableScreen
{
    Q_OBJECT
public:
    enum Section { Basic0, Flat, Grid, Designer, Fabric, Colors, Minimal, Old, SectionCount };

    // Tag of the designer header's button; the sheet opens only for it.
    static constexpr int kDesignerButtonTag = 0;

    explicit SettingStyleViewCont(SettingsAppDelegate &host, QWidget *parent = nullptr);
    ~SettingStyleViewCont() override;

    // The skins of a section in display order.
    const QList<qint64> &stylesOf(int section) const;
    // Whether a section's rows show the skin's picture.
    static bool isPreviewSection(int section);
    // The preview image's name of a skin (phone or tablet); empty: none.
    static QString previewImage(qint64 styleType, bool pad);
    // The row of the flat skins' background colour (after the flat skins).
    int backgroundColorRow() const { return int(m_arStyles_FLAT.size()); }

    // The designer header's button: the sheet of the two links.
    void showActionSheet(QWidget *sender);
    // The store's search for the designer's applications; the firm's site.
    void spa_QD_Apps();
    void spa_QD_Web();
    // Rows in view drawn again (on the return to the foreground).
    void reloadVisibleCells();

    int numberOfSections() const override { return SectionCount; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &indexPath) const override;
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;
    int footerHeight(int) const override { return 0; }
    QWidget *footerAt(SectionedList &, int) override { return nullptr; }

protected:
    void didSelectRow(const IndexPath &indexPath) override;
    void viewDidAppear() override;

private:
    // Header of one text; of a title and a subtitle standing offset after it.
    static QWidget *createHeaderA(const QString &text);
    static QWidget *createHeaderB(const QString &title, const QString &subtitle, qreal subTitleOffSet);
    QWidget *createDesignerHeader();
    // A preview row's picture and name, made at its first use and filled again at each.
    void fillPreview(SettingsCell &cell, qint64 styleType);
    void openBackgroundColorChooser();

    SettingsAppDelegate &m_host;
    QList<qint64> m_arStyles0;
    QList<qint64> m_arStyles_FLAT;
    QList<qint64> m_arStyles1;
    QList<qint64> m_arStyles2_qodo;
    QList<qint64> m_arStyles_fabric;
    QList<qint64> m_arStyles_basic;
    QList<qint64> m_arStyles_Minimal;
    QList<qint64> m_arStyles_old;
    Util m_util;
};
