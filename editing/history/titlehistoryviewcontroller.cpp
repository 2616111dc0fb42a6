#include "editing/history/titlehistoryviewcontroller.h"

#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/userdefmanager.h"
#include "editing/history/historyrow.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/subscreen.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kFavourites = 0;
constexpr int kHistory = 1;

} // namespace

TitleHistoryViewController::TitleHistoryViewController(QWidget *parent)
    : PickerScreen(parent), m_list(list())
{
    m_close = toolbar()->addCancelItem();
    toolbar()->addFlexibleSpace();
    addTitle(L(QStringLiteral("History")));
    toolbar()->addFlexibleSpace();
    // As wide as the close item, so that the title stands in the middle.
    addTitle(QString());
    connect(m_close, &QAbstractButton::clicked, this, &TitleHistoryViewController::tapClose);

    m_list->setDataSource(this);
    m_list->setDefaultRowHeight(kRowHeight);
    connect(m_list, &SectionedList::rowTapped, this, &TitleHistoryViewController::didSelectRowAtIndexPath);
}

TitleHistoryViewController::~TitleHistoryViewController()
{
    m_list->setDataSource(nullptr);
}

void TitleHistoryViewController::setCompletionBlock(std::function<void(const QString &)> completion)
{
    m_completion = std::move(completion);
}

void TitleHistoryViewController::setArData(const QStringList &history)
{
    m_arData = history;
    setCurrent(std::nullopt);
    m_list->reloadData();
}

void TitleHistoryViewController::setSaveFaovKey(const QString &key)
{
    m_saveFaovKey = key;
    m_chacheFav.reset();
    setCurrent(std::nullopt);
    m_list->reloadData();
}

BRChache &TitleHistoryViewController::chacheFav()
{
    return const_cast<BRChache &>(std::as_const(*this).chacheFav());
}

const BRChache &TitleHistoryViewController::chacheFav() const
{
    if (!m_chacheFav) {
        m_chacheFav.emplace();
        m_chacheFav->setCountLimit(kFavouriteLimit);
        if (!m_saveFaovKey.isEmpty()) {
            // A longer stored list is cut only at the next heart.
            const std::optional<QStringList> stored = UserDefManager::sharedManager()->mutablearrayForKey(m_saveFaovKey);
            if (stored)
                m_chacheFav->inputSrcArray(*stored);
        }
    }
    return *m_chacheFav;
}

bool TitleHistoryViewController::hasFavourites() const
{
    return chacheFav().count() > 0;
}

int TitleHistoryViewController::numberOfRows(int section) const
{
    if (section == kFavourites)
        return chacheFav().count();
    return section == kHistory ? int(m_arData.size()) : 0;
}

QString TitleHistoryViewController::textAt(const IndexPath &path) const
{
    if (path.section == kFavourites)
        return chacheFav().outputSrcArray().value(path.row);
    return m_arData.value(path.row);
}

QString TitleHistoryViewController::titleForHeaderInSection(int section) const
{
    if (!hasFavourites())
        return {};
    return L(section == kFavourites ? QStringLiteral("Favorites") : QStringLiteral("History"));
}

int TitleHistoryViewController::headerHeight(int section) const
{
    return titleForHeaderInSection(section).isEmpty() ? 0 : kHeaderHeight;
}

QWidget *TitleHistoryViewController::headerAt(SectionedList &, int section)
{
    auto *header = new QLabel;
    header->setTextFormat(Qt::PlainText);
    header->setText(titleForHeaderInSection(section));
    header->setContentsMargins(16, 0, 16, 0);
    header->setBackgroundRole(QPalette::Window);
    header->setAutoFillBackground(true);
    QFont font = header->font();
    font.setPixelSize(14);
    font.setBold(true);
    header->setFont(font);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xec, 0xec, 0xf0));
    palette.setColor(QPalette::WindowText, QColor(0x4a, 0x4a, 0x52));
    header->setPalette(palette);
    return header;
}

ListRow *TitleHistoryViewController::rowAt(SectionedList &list, const IndexPath &indexPath)
{
    auto *row = static_cast<HistoryRow *>(list.dequeueReusableRow(HistoryRow::kReuseIdentifier));
    if (!row) {
        row = new HistoryRow;
        connect(row, &HistoryRow::heartTapped, this, [this](HistoryRow *tapped) {
            const IndexPath path = m_list->indexPathForRow(tapped);
            if (path.section == kHistory)
                tapFavBtn(path.row);
        });
        row->setDeleteRequest([this](HistoryRow *gone) {
            const IndexPath path = m_list->indexPathForRow(gone);
            if (path.isValid())
                commitEditingStyleDelete(path);
        });
    }
    row->resize(list.viewport()->width(), kRowHeight);
    row->setText(textAt(indexPath));
    row->setHeartShown(indexPath.section == kHistory && !m_saveFaovKey.isEmpty());
    row->setCurrent(m_current == indexPath);
    return row;
}

void TitleHistoryViewController::tapFavBtn(int historyRow)
{
    if (m_finished || m_saveFaovKey.isEmpty() || historyRow < 0 || historyRow >= m_arData.size())
        return;
    chacheFav().addStrig(m_arData.at(historyRow));
    setCurrent(std::nullopt);
    m_list->reloadData();
}

void TitleHistoryViewController::commitEditingStyleDelete(const IndexPath &path)
{
    if (m_finished || path.row < 0 || path.row >= numberOfRows(path.section))
        return;
    const QString text = textAt(path);
    const bool hadHeaders = hasFavourites();
    if (path.section == kHistory) {
        QStringList kept;
        for (const QString &entry : std::as_const(m_arData)) {
            if (entry != text)
                kept.append(entry);
        }
        m_arData = kept;
    } else {
        chacheFav().removeString(text);
    }
    setCurrent(std::nullopt);
    // Without favourites the headers go as well, and equal texts go together.
    if (hadHeaders != hasFavourites() || numberOfRows(path.section) != m_list->numberOfRows(path.section) - 1)
        m_list->reloadData();
    else
        m_list->deleteRow(path);
}

void TitleHistoryViewController::doSaveFav()
{
    if (m_saveFaovKey.isEmpty() || !m_chacheFav)
        return;
    UserDefManager::sharedManager()->setMutableArray(m_chacheFav->outputSrcArray(), m_saveFaovKey);
}

void TitleHistoryViewController::didSelectRowAtIndexPath(const IndexPath &path)
{
    m_list->deselect();
    if (m_finished || !path.isValid() || path.row >= numberOfRows(path.section))
        return;
    doSaveFav();
    finishWith(textAt(path));
}

void TitleHistoryViewController::tapClose()
{
    if (m_finished)
        return;
    doSaveFav();
    finishWith(m_orgString);
}

void TitleHistoryViewController::finishWith(const QString &text)
{
    m_finished = true;
    m_close->setEnabled(false);
    if (m_completion) {
        m_completion(text);
        return;
    }
    PostNames::postToast(RestartNotice::text);
    SubScreen::close(this);
}

void TitleHistoryViewController::setCurrent(std::optional<IndexPath> path)
{
    if (m_current) {
        if (auto *row = static_cast<HistoryRow *>(m_list->rowWidget(*m_current)))
            row->setCurrent(false);
    }
    m_current = path;
    if (m_current) {
        if (auto *row = static_cast<HistoryRow *>(m_list->rowWidget(*m_current)))
            row->setCurrent(true);
        m_list->scrollToRow(*m_current, SectionedList::ScrollPosition::Nearest, false);
    }
}

void TitleHistoryViewController::moveCurrent(int step)
{
    // Every row in order: the favourites, then the history.
    QList<IndexPath> rows;
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRows(section); ++row)
            rows.append({section, row});
    }
    if (rows.isEmpty())
        return;
    const qsizetype at = m_current ? rows.indexOf(*m_current) : -1;
    const qsizetype next = at < 0 ? (step > 0 ? 0 : rows.size() - 1) : std::clamp<qsizetype>(at + step, 0, rows.size() - 1);
    setCurrent(rows.at(next));
}

void TitleHistoryViewController::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        moveCurrent(1);
        return;
    case Qt::Key_Up:
        moveCurrent(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current)
            didSelectRowAtIndexPath(*m_current);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_current)
            commitEditingStyleDelete(*m_current);
        return;
    case Qt::Key_Escape:
        tapClose();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
