#pragma once

#include "core/texts/brchache.h"
#include "editing/presenting/pickerscreen.h"
#include "toolkit/list/listdatasource.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class HistoryRow;
class SectionedList;
class ToolbarItem;

// The picker of earlier texts that the text entry opens from its history
// button: the favourites (section 0, oldest first, under "Favorites") and
// the field's history (section 1, newest first, under "History"); both
// headers only while there are favourites. A click on a row returns its
// text; the heart of a history row adds it to the favourites (at most 30,
// the newest last); a swipe to the left or the Delete key removes a row.
// Close returns the text the field had. The favourites are kept in the
// settings under saveFaovKey when the picker is left by a choice or by
// close; without a key there are no favourites and no hearts. The opener
// sets the fields, presents the picker, dismisses it from the completion
// and reads arData back. Texts are shown as plain text. Main thread only.
class TitleHistoryViewController : public PickerScreen, private ListDataSource
{
    Q_OBJECT
public:
    static constexpr int kFavouriteLimit = 30;
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 28;

    explicit TitleHistoryViewController(QWidget *parent = nullptr);
    ~TitleHistoryViewController() override;

    // Set by the opener before it presents the picker.
    void setCompletionBlock(std::function<void(const QString &text)> completion);
    void setOrgString(const QString &text) { m_orgString = text; }
    QString orgString() const { return m_orgString; }
    // Newest first; rows deleted here leave it.
    void setArData(const QStringList &history);
    QStringList arData() const { return m_arData; }
    void setSaveFaovKey(const QString &key);
    QString saveFaovKey() const { return m_saveFaovKey; }

    // The favourites, read from the settings on first use.
    BRChache &chacheFav();
    const BRChache &chacheFav() const;

    // The heart of a history row.
    void tapFavBtn(int historyRow);
    void tapClose();
    void doSaveFav();
    void didSelectRowAtIndexPath(const IndexPath &path);
    // Removes a row of either section.
    void commitEditingStyleDelete(const IndexPath &path);
    QString titleForHeaderInSection(int section) const;

    SectionedList *myTableview() const { return list(); }
    ToolbarItem *closeItem() const { return m_close; }
    // The row the keyboard is on.
    std::optional<IndexPath> currentRow() const { return m_current; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // ListDataSource
    int numberOfSections() const override { return 2; }
    int numberOfRows(int section) const override;
    ListRow *rowAt(SectionedList &list, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &) const override { return kRowHeight; }
    int headerHeight(int section) const override;
    QWidget *headerAt(SectionedList &list, int section) override;

    QString textAt(const IndexPath &path) const;
    bool hasFavourites() const;
    // Hands text on once; without a completion the picker shows the restart
    // notice and closes itself.
    void finishWith(const QString &text);
    void setCurrent(std::optional<IndexPath> path);
    void moveCurrent(int step);

    std::function<void(const QString &)> m_completion;
    QString m_orgString;
    QStringList m_arData;
    QString m_saveFaovKey;
    mutable std::optional<BRChache> m_chacheFav;
    std::optional<IndexPath> m_current;
    bool m_finished = false;

    ToolbarItem *m_close;
    SectionedList *m_list;
};
