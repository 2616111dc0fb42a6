#include "toolkit/list/sectionedlist.h"

#include "toolkit/list/listdatasource.h"
#include "toolkit/list/listrow.h"
#include "toolkit/animation/viewanimation.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

int roundToInt(qreal value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

SectionedList::SectionedList(QWidget *parent)
    : QAbstractScrollArea(parent), m_pull(*this, [this] { layoutViewport(); }),
      m_motion(*this, [this] { emit scrollAnimationFinished(); })
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    GestureRouter::instance().setTapHandler(viewport(), [this](const GestureEvent &event) { tapped(event); });
}

SectionedList::~SectionedList()
{
    GestureRouter::instance().removeHandlers(viewport());
}

void SectionedList::setDataSource(ListDataSource *source)
{
    m_source = source;
    reloadData();
}

void SectionedList::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(1, height);
    reloadData();
}

// Section tops, header bands and row tops from the data source, with the
// gap of a row being deleted.
void SectionedList::rebuildLayout()
{
    m_geometry.rebuild(m_source, m_defaultRowHeight, m_deleting.at, roundToInt(m_deleting.height));
    updateScrollRange();
}

void SectionedList::rebuildHeaders()
{
    for (const QPointer<QWidget> &band : std::as_const(m_headers) + std::as_const(m_footers))
        delete band.data();
    m_headers.clear();
    m_footers.clear();
    const auto adoptBand = [this](QWidget *band) {
        if (band) {
            band->setParent(viewport());
            band->show();
        }
        return band;
    };
    for (int s = 0; s < m_geometry.numberOfSections(); ++s) {
        const bool header = m_geometry.section(s).headerHeight > 0 && m_source;
        const bool footer = m_geometry.section(s).footerHeight > 0 && m_source;
        m_headers.append(adoptBand(header ? m_source->headerAt(*this, s) : nullptr));
        m_footers.append(adoptBand(footer ? m_source->footerAt(*this, s) : nullptr));
    }
}

void SectionedList::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, maximumContentOffset());
}

int SectionedList::maximumContentOffset() const
{
    return std::max(0, contentHeight() - viewport()->height());
}

int SectionedList::contentOffset() const
{
    return verticalScrollBar()->value();
}

int SectionedList::viewportY(int contentY) const
{
    return contentY - contentOffset() + roundToInt(m_pull.pull());
}

void SectionedList::reloadData()
{
    finishDeletion();
    m_rows.recycleAll();
    rebuildLayout();
    rebuildHeaders();
    if (m_selected.isValid() && m_selected.row >= numberOfRows(m_selected.section))
        m_selected = {};
    layoutViewport();
}

void SectionedList::reloadRows(const QList<IndexPath> &paths)
{
    for (const IndexPath &path : paths) {
        if (ListRow *row = m_rows.take(path))
            m_rows.recycle(row);
    }
    rebuildLayout();
    layoutViewport();
}

void SectionedList::reloadVisibleRows()
{
    reloadRows(visibleIndexPaths());
}

void SectionedList::deleteRow(const IndexPath &path, RowAnimation animation)
{
    finishDeletion();
    const int before = numberOfRows(path.section);
    const int after = m_source ? m_source->numberOfRows(path.section) : 0;
    const bool sameSections = m_source && m_source->numberOfSections() == numberOfSections();
    if (!path.isValid() || path.row >= before || after != before - 1 || !sameSections) {
        qWarning("SectionedList: deleting %d-%d does not match the data source; reloading", path.section, path.row);
        reloadData();
        return;
    }

    const int height = m_geometry.section(path.section).rowHeights[path.row];
    ListRow *row = m_rows.take(path);
    m_rows.closeUp(path);
    // A source may number its entries across the sections: every row after
    // the deleted one, in later sections too, has another number now.
    for (auto it = m_rows.rowsInView().cbegin(); it != m_rows.rowsInView().cend(); ++it)
        m_source->refillRow(*it.value(), it.key());
    if (m_selected == path)
        m_selected = {};
    else if (m_selected.section == path.section && m_selected.row > path.row)
        --m_selected.row;

    m_deleting = {path, static_cast<qreal>(height), 0.0, row, nullptr, animation == RowAnimation::Right ? 1 : -1};
    if (row) {
        ListRowPool::clearPlace(row);
        row->lower();
    }
    // Stops where it is when a new deletion or reload comes: finishDeletion()
    // closes the gap itself.
    m_deleting.animation = ViewAnimation(this)
                               .step(kDeleteSlideMs / 1000.0, QEasingCurve::InOutQuad)
                               .value(0.0, 1.0,
                                      [this, height](qreal progress) {
                                          m_deleting.progress = progress;
                                          m_deleting.height = height * (1.0 - progress);
                                          rebuildLayout();
                                          layoutViewport();
                                      })
                               .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                               .startDetached([this] { finishDeletion(); });
}

void SectionedList::finishDeletion()
{
    if (!isDeleting())
        return;
    Deletion done = m_deleting;
    m_deleting = {};
    ViewAnimation::interrupt(done.animation);
    if (done.row)
        m_rows.recycle(done.row);
    rebuildLayout();
    layoutViewport();
    emit rowDeleted(done.at);
}

ListRow *SectionedList::dequeueReusableRow(const QString &identifier)
{
    return m_rows.dequeue(identifier);
}

int SectionedList::pooledRowCount(const QString &identifier) const
{
    return m_rows.pooledCount(identifier);
}

// Makes the rows in view exist and puts rows, headers, the sliding deleted
// row and the pull control where they belong.
void SectionedList::layoutViewport()
{
    const int width = viewport()->width();
    const int top = contentOffset() - roundToInt(m_pull.pull());

    const QList<IndexPath> wanted = m_geometry.rowsBetween(top, top + viewport()->height());
    m_rows.recycleAllBut(wanted);
    for (const IndexPath &path : wanted) {
        if (m_rows.isInView(path) || !m_source)
            continue;
        if (ListRow *row = m_source->rowAt(*this, path))
            m_rows.adopt(row, path, viewport());
    }

    for (auto it = m_rows.rowsInView().cbegin(); it != m_rows.rowsInView().cend(); ++it) {
        const QRect r = rowRect(it.key());
        it.value()->setGeometry(0, viewportY(r.top()), width, r.height());
    }
    // Headers are made again after the layout when a reload changes the sections.
    for (int s = 0; s < m_headers.size() && s < numberOfSections(); ++s) {
        if (QWidget *header = m_headers[s])
            header->setGeometry(0, viewportY(m_geometry.section(s).top), width, m_geometry.section(s).headerHeight);
    }
    for (int s = 0; s < m_footers.size() && s < numberOfSections(); ++s) {
        if (QWidget *footer = m_footers[s])
            footer->setGeometry(0, viewportY(m_geometry.section(s).footerTop), width,
                                m_geometry.section(s).footerHeight);
    }
    if (ListRow *row = m_deleting.row) {
        const int y = m_geometry.gapTop(m_deleting.at, roundToInt(m_deleting.height));
        row->setGeometry(roundToInt(m_deleting.direction * width * m_deleting.progress), viewportY(y), width,
                         row->height());
    }
    m_pull.place(width);
}

IndexPath SectionedList::indexPathAt(const QPoint &viewportPos) const
{
    if (viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return {};
    return m_geometry.indexPathAt(viewportPos.y() + contentOffset() - roundToInt(m_pull.pull()));
}

IndexPath SectionedList::indexPathForRow(const ListRow *row) const
{
    return row ? row->indexPath() : IndexPath{};
}

ListRow *SectionedList::rowWidget(const IndexPath &path) const
{
    return m_rows.row(path);
}

QList<IndexPath> SectionedList::visibleIndexPaths() const
{
    return m_rows.rowsInView().keys();
}

QList<ListRow *> SectionedList::visibleRows() const
{
    return m_rows.rowsInView().values();
}

QRect SectionedList::rowRect(const IndexPath &path) const
{
    return m_geometry.rowRect(path, viewport()->width());
}

QRect SectionedList::headerRect(int section) const
{
    return m_geometry.headerRect(section, viewport()->width());
}

QWidget *SectionedList::headerWidget(int section) const
{
    return section >= 0 && section < m_headers.size() ? m_headers[section].data() : nullptr;
}

QRect SectionedList::footerRect(int section) const
{
    return m_geometry.footerRect(section, viewport()->width());
}

QWidget *SectionedList::footerWidget(int section) const
{
    return section >= 0 && section < m_footers.size() ? m_footers[section].data() : nullptr;
}

void SectionedList::setContentOffset(int offset, bool animated)
{
    const int target = std::clamp(offset, 0, maximumContentOffset());
    if (animated) {
        m_motion.animateTo(target, kScrollAnimationMs, QEasingCurve::OutCubic);
        return;
    }
    m_motion.stop();
    verticalScrollBar()->setValue(target);
}

void SectionedList::scrollToRow(const IndexPath &path, ScrollPosition position, bool animated)
{
    const QRect r = rowRect(path);
    if (r.isNull())
        return;
    const int height = viewport()->height();
    int target = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        target = r.top();
        break;
    case ScrollPosition::Middle:
        target = r.center().y() - height / 2;
        break;
    case ScrollPosition::Bottom:
        target = r.bottom() + 1 - height;
        break;
    case ScrollPosition::Nearest:
        if (r.top() < contentOffset())
            target = r.top();
        else if (r.bottom() + 1 > contentOffset() + height)
            target = r.bottom() + 1 - height;
        break;
    }
    setContentOffset(target, animated);
}

bool SectionedList::isScrollAnimating() const
{
    return m_motion.isAnimating();
}

void SectionedList::setPullControl(PullControl *control)
{
    m_pull.setControl(control, viewport());
}

void SectionedList::touchDown()
{
    m_motion.touchDown();
}

void SectionedList::scrollBegan()
{
    m_pull.dragBegan();
}

void SectionedList::scrollMoved(qreal dy, qreal)
{
    if (const std::optional<qreal> rest = m_pull.dragMoved(dy, contentOffset() == 0))
        verticalScrollBar()->setValue(contentOffset() - roundToInt(*rest));
}

void SectionedList::scrollEnded(qreal velocityY)
{
    if (!m_pull.dragEnded())
        m_motion.fling(velocityY);
}

void SectionedList::tapped(const GestureEvent &event)
{
    // A tap that stopped a moving list only stops it.
    if (m_motion.takeTouchStoppedMotion())
        return;
    // Buttons in a row act for themselves.
    for (QWidget *w = event.pressed; w && w != viewport(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(w))
            return;
    }
    const IndexPath path = indexPathAt(event.position.toPoint());
    if (!path.isValid())
        return;
    m_selected = path;
    emit rowTapped(path);
}

void SectionedList::setRowLongPress(std::optional<LongPressOptions> options)
{
    if (!options) {
        GestureRouter::instance().removeHandlers(viewport());
        GestureRouter::instance().setTapHandler(viewport(), [this](const GestureEvent &event) { tapped(event); });
        return;
    }
    GestureRouter::instance().setLongPressHandler(viewport(), *options, [this](const GestureEvent &event) {
        emit rowLongPressed(indexPathAt(event.position.toPoint()), event.phase, event.position);
    });
}

void SectionedList::scrollContentsBy(int, int)
{
    layoutViewport();
    emit contentOffsetChanged(contentOffset());
}

void SectionedList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutViewport();
}
