#include "toolkit/list/sectionedlist.h"

#include "toolkit/list/listdatasource.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/pullcontrol.h"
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

SectionedList::SectionedList(QWidget *parent) : QAbstractScrollArea(parent)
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

int SectionedList::numberOfRows(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return 0;
    return static_cast<int>(m_sections[section].rowTops.size());
}

int SectionedList::rowHeightFor(const IndexPath &path) const
{
    const int height = m_source ? m_source->rowHeight(path) : -1;
    return height < 0 ? m_defaultRowHeight : height;
}

// Section tops, header bands and row tops from the data source, with the
// gap of a row being deleted.
void SectionedList::rebuildLayout()
{
    m_sections.clear();
    const int sections = m_source ? std::max(0, m_source->numberOfSections()) : 0;
    int y = 0;
    for (int s = 0; s < sections; ++s) {
        SectionGeometry geometry;
        geometry.top = y;
        geometry.headerHeight = std::max(0, m_source->headerHeight(s));
        y += geometry.headerHeight;
        const int rows = std::max(0, m_source->numberOfRows(s));
        for (int r = 0; r < rows; ++r) {
            if (isDeleting() && m_deleting.at == IndexPath{s, r})
                y += roundToInt(m_deleting.height);
            const int height = rowHeightFor({s, r});
            geometry.rowTops.append(y);
            geometry.rowHeights.append(height);
            y += height;
        }
        if (isDeleting() && m_deleting.at == IndexPath{s, rows})
            y += roundToInt(m_deleting.height);
        geometry.footerTop = y;
        geometry.footerHeight = std::max(0, m_source->footerHeight(s));
        y += geometry.footerHeight;
        m_sections.append(geometry);
    }
    m_contentHeight = y;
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
    for (int s = 0; s < m_sections.size(); ++s) {
        const bool header = m_sections[s].headerHeight > 0 && m_source;
        const bool footer = m_sections[s].footerHeight > 0 && m_source;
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
    return std::max(0, m_contentHeight - viewport()->height());
}

int SectionedList::contentOffset() const
{
    return verticalScrollBar()->value();
}

int SectionedList::viewportY(int contentY) const
{
    return contentY - contentOffset() + roundToInt(m_pull);
}

void SectionedList::reloadData()
{
    finishDeletion();
    for (ListRow *row : std::as_const(m_visible))
        recycle(row);
    m_visible.clear();
    rebuildLayout();
    rebuildHeaders();
    if (m_selected.isValid() && m_selected.row >= numberOfRows(m_selected.section))
        m_selected = {};
    layoutViewport();
}

void SectionedList::reloadRows(const QList<IndexPath> &paths)
{
    for (const IndexPath &path : paths) {
        if (ListRow *row = m_visible.take(path))
            recycle(row);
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

    const int height = m_sections[path.section].rowHeights[path.row];
    ListRow *row = m_visible.take(path);
    // Rows below the deleted one move up one place.
    QMap<IndexPath, ListRow *> renumbered;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        IndexPath p = it.key();
        if (p.section == path.section && p.row > path.row)
            --p.row;
        it.value()->m_indexPath = p;
        renumbered.insert(p, it.value());
    }
    m_visible = renumbered;
    // A source may number its entries across the sections: every row after
    // the deleted one, in later sections too, has another number now.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        m_source->refillRow(*it.value(), it.key());
    if (m_selected == path)
        m_selected = {};
    else if (m_selected.section == path.section && m_selected.row > path.row)
        --m_selected.row;

    m_deleting = {path, static_cast<qreal>(height), 0.0, row, nullptr, animation == RowAnimation::Right ? 1 : -1};
    if (row) {
        row->m_indexPath = {};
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
        recycle(done.row);
    rebuildLayout();
    layoutViewport();
    emit rowDeleted(done.at);
}

void SectionedList::adopt(ListRow *row, const IndexPath &path)
{
    if (row->parentWidget() != viewport())
        row->setParent(viewport());
    for (auto &pooled : m_pool)
        pooled.removeAll(row);
    row->m_indexPath = path;
    m_visible.insert(path, row);
    row->show();
}

void SectionedList::recycle(ListRow *row)
{
    row->hide();
    row->m_indexPath = {};
    QVector<ListRow *> &pool = m_pool[row->reuseIdentifier()];
    if (!pool.contains(row))
        pool.append(row);
}

ListRow *SectionedList::dequeueReusableRow(const QString &identifier)
{
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->isEmpty())
        return nullptr;
    ListRow *row = it->takeLast();
    row->prepareForReuse();
    return row;
}

int SectionedList::pooledRowCount(const QString &identifier) const
{
    return static_cast<int>(m_pool.value(identifier).size());
}

// Makes the rows in view exist and puts rows, headers, the sliding deleted
// row and the pull control where they belong.
void SectionedList::layoutViewport()
{
    const int width = viewport()->width();
    const int top = contentOffset() - roundToInt(m_pull);
    const int bottom = top + viewport()->height();

    QList<IndexPath> wanted;
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionGeometry &g = m_sections[s];
        for (int r = 0; r < g.rowTops.size(); ++r) {
            if (g.rowTops[r] + g.rowHeights[r] > top && g.rowTops[r] < bottom)
                wanted.append({s, r});
        }
    }
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wanted.contains(it.key())) {
            recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath &path : std::as_const(wanted)) {
        if (m_visible.contains(path) || !m_source)
            continue;
        if (ListRow *row = m_source->rowAt(*this, path))
            adopt(row, path);
    }

    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        const QRect r = rowRect(it.key());
        it.value()->setGeometry(0, viewportY(r.top()), width, r.height());
    }
    // Headers are made again after the layout when a reload changes the sections.
    for (int s = 0; s < m_headers.size() && s < m_sections.size(); ++s) {
        if (QWidget *header = m_headers[s])
            header->setGeometry(0, viewportY(m_sections[s].top), width, m_sections[s].headerHeight);
    }
    for (int s = 0; s < m_footers.size() && s < m_sections.size(); ++s) {
        if (QWidget *footer = m_footers[s])
            footer->setGeometry(0, viewportY(m_sections[s].footerTop), width, m_sections[s].footerHeight);
    }
    if (ListRow *row = m_deleting.row) {
        int y = m_contentHeight;
        const IndexPath at = m_deleting.at;
        if (at.section < m_sections.size()) {
            const SectionGeometry &g = m_sections[at.section];
            y = at.row < g.rowTops.size() ? g.rowTops[at.row] - roundToInt(m_deleting.height)
                                          : (g.rowTops.isEmpty() ? g.top + g.headerHeight : g.rowTops.last() + g.rowHeights.last());
        }
        row->setGeometry(roundToInt(m_deleting.direction * width * m_deleting.progress), viewportY(y), width,
                         row->height());
    }
    if (m_pullControl) {
        const int h = PullControl::kRefreshingHeight;
        m_pullControl->setGeometry(0, roundToInt(m_pull) - h, width, h);
        m_pullControl->setVisible(m_pull > 0);
        m_pullControl->setPullDistance(m_pull);
    }
}

IndexPath SectionedList::indexPathAt(const QPoint &viewportPos) const
{
    const int y = viewportPos.y() + contentOffset() - roundToInt(m_pull);
    if (viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return {};
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionGeometry &g = m_sections[s];
        const auto it = std::upper_bound(g.rowTops.cbegin(), g.rowTops.cend(), y);
        if (it == g.rowTops.cbegin())
            continue;
        const int r = static_cast<int>(it - g.rowTops.cbegin()) - 1;
        if (y < g.rowTops[r] + g.rowHeights[r])
            return {s, r};
    }
    return {};
}

IndexPath SectionedList::indexPathForRow(const ListRow *row) const
{
    return row ? row->indexPath() : IndexPath{};
}

ListRow *SectionedList::rowWidget(const IndexPath &path) const
{
    return m_visible.value(path, nullptr);
}

QList<IndexPath> SectionedList::visibleIndexPaths() const
{
    return m_visible.keys();
}

QList<ListRow *> SectionedList::visibleRows() const
{
    return m_visible.values();
}

QRect SectionedList::rowRect(const IndexPath &path) const
{
    if (path.section < 0 || path.section >= m_sections.size() || path.row < 0 ||
        path.row >= m_sections[path.section].rowTops.size())
        return {};
    const SectionGeometry &g = m_sections[path.section];
    return QRect(0, g.rowTops[path.row], viewport()->width(), g.rowHeights[path.row]);
}

QRect SectionedList::headerRect(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRect(0, m_sections[section].top, viewport()->width(), m_sections[section].headerHeight);
}

QWidget *SectionedList::headerWidget(int section) const
{
    return section >= 0 && section < m_headers.size() ? m_headers[section].data() : nullptr;
}

QRect SectionedList::footerRect(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRect(0, m_sections[section].footerTop, viewport()->width(), m_sections[section].footerHeight);
}

QWidget *SectionedList::footerWidget(int section) const
{
    return section >= 0 && section < m_footers.size() ? m_footers[section].data() : nullptr;
}

void SectionedList::setContentOffset(int offset, bool animated)
{
    const int target = std::clamp(offset, 0, maximumContentOffset());
    if (animated) {
        animateOffsetTo(target, kScrollAnimationMs, QEasingCurve::OutCubic);
        return;
    }
    stopMotion();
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
    return ViewAnimation::isRunning(m_offsetAnimation);
}

void SectionedList::animateOffsetTo(int target, int durationMs, QEasingCurve::Type curve)
{
    stopMotion();
    m_offsetAnimation = ViewAnimation(this)
                            .step(durationMs / 1000.0, curve)
                            .value(contentOffset(), target,
                                   [this](qreal offset) { verticalScrollBar()->setValue(roundToInt(offset)); })
                            .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                            .startDetached([this] { emit scrollAnimationFinished(); });
}

// A finger on the content stops it where it is.
void SectionedList::stopMotion()
{
    ViewAnimation::interrupt(m_offsetAnimation);
}

void SectionedList::setPullControl(PullControl *control)
{
    if (control == m_pullControl)
        return;
    delete m_pullControl;
    m_pullControl = control;
    if (control) {
        control->setParent(viewport());
        connect(control, &PullControl::refreshingChanged, this, [this](bool refreshing) {
            if (!refreshing && !m_dragging)
                animatePullTo(restingPull());
        });
    }
    layoutViewport();
}

void SectionedList::setBounces(bool bounces)
{
    m_bounces = bounces;
    if (!bounces)
        setPull(0);
}

void SectionedList::setPull(qreal pull)
{
    m_pull = std::max<qreal>(0, pull);
    layoutViewport();
}

qreal SectionedList::restingPull() const
{
    return m_pullControl && m_pullControl->isRefreshing() ? PullControl::kRefreshingHeight : 0;
}

void SectionedList::animatePullTo(qreal target)
{
    ViewAnimation::interrupt(m_pullAnimation);
    if (m_pull != target)
        m_pullAnimation = ViewAnimation(this)
                              .step(kPullReturnMs / 1000.0, QEasingCurve::OutCubic)
                              .value(m_pull, target, [this](qreal pull) { setPull(pull); })
                              .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
                              .startDetached();
}

void SectionedList::touchDown()
{
    m_touchStoppedMotion = isScrollAnimating();
    stopMotion();
}

void SectionedList::scrollBegan()
{
    m_dragging = true;
    ViewAnimation::interrupt(m_pullAnimation);
}

void SectionedList::scrollMoved(qreal dy, qreal)
{
    if (m_bounces && (m_pull > 0 || (contentOffset() == 0 && dy > 0))) {
        const qreal pull = m_pull + dy * kPullResistance;
        if (pull >= 0) {
            setPull(pull);
            return;
        }
        // Pushed back past the top: what is left scrolls the content.
        setPull(0);
        dy = pull / kPullResistance;
    }
    verticalScrollBar()->setValue(contentOffset() - roundToInt(dy));
}

void SectionedList::scrollEnded(qreal velocityY)
{
    m_dragging = false;
    if (m_pull > 0) {
        if (m_pullControl && m_pullControl->isEnabled() && !m_pullControl->isRefreshing() &&
            m_pull >= m_pullControl->triggerDistance()) {
            m_pullControl->beginRefreshing();
            emit m_pullControl->triggered();
        }
        animatePullTo(restingPull());
        return;
    }
    if (std::abs(velocityY) >= kFlingMinVelocity) {
        const int target = std::clamp(contentOffset() - roundToInt(velocityY * kFlingSeconds), 0, maximumContentOffset());
        if (target != contentOffset())
            animateOffsetTo(target, kFlingMs, QEasingCurve::OutCubic);
    }
}

void SectionedList::tapped(const GestureEvent &event)
{
    // A tap that stopped a moving list only stops it.
    if (m_touchStoppedMotion) {
        m_touchStoppedMotion = false;
        return;
    }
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
