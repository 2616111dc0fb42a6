#pragma once

#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/gestures/gesturetargets.h"
#include "toolkit/list/indexpath.h"
#include "toolkit/list/listgeometry.h"
#include "toolkit/list/listpull.h"
#include "toolkit/list/listrowpool.h"
#include "toolkit/list/listscrollmotion.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QVariantAnimation>
#include <QVector>

#include <optional>

class ListDataSource;
class ListRow;
class PullControl;

// A list of sections whose rows are real widgets (ListRow) made by a data
// source. Only the rows in view exist; rows that leave the view wait in a
// pool by reuse identifier for the data source to fill again. A vertical
// drag (through the gesture router) scrolls it and, past the top, pulls the
// pull-down control; a horizontal drag swipes the row under the finger. Taps
// and long presses on rows are reported as signals. Its parts: the places
// (ListGeometry), the rows in view and pooled (ListRowPool), the pull
// (ListPull) and the content's own motion (ListScrollMotion). Main thread only.
class SectionedList : public QAbstractScrollArea, public ScrollTarget
{
    Q_OBJECT
public:
    enum class ScrollPosition { Top, Middle, Bottom, Nearest };
    // Where a deleted row slides out to.
    enum class RowAnimation { Left, Right };

    static constexpr int kDefaultRowHeight = 44;
    static constexpr int kDeleteSlideMs = 300;
    static constexpr int kScrollAnimationMs = 300;
    static constexpr int kPullReturnMs = 250;
    // A pull moves the content half as far as the finger.
    static constexpr qreal kPullResistance = 0.5;
    // A release faster than this keeps the content moving: 0.3 s worth of
    // the release speed, slowing down over kFlingMs.
    static constexpr qreal kFlingMinVelocity = 250;
    static constexpr qreal kFlingSeconds = 0.3;
    static constexpr int kFlingMs = 450;

    explicit SectionedList(QWidget *parent = nullptr);
    ~SectionedList() override;

    // The data source is not owned and must outlive the list or be unset.
    void setDataSource(ListDataSource *source);
    ListDataSource *dataSource() const { return m_source; }
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return m_defaultRowHeight; }

    // Asks the data source for everything again.
    void reloadData();
    // Asks the data source again for these rows (those out of view are
    // skipped: they are asked for when they come into view).
    void reloadRows(const QList<IndexPath> &paths);
    void reloadVisibleRows();
    // Removes a row that the data source has already dropped: the row slides
    // out to the left (or right) while the rows below move up, and every row
    // in view is filled again for its new place (refillRow). When the counts
    // do not agree with one row less, the list reloads in full instead.
    void deleteRow(const IndexPath &path, RowAnimation animation = RowAnimation::Left);
    bool isDeleting() const { return m_deleting.at.isValid(); }

    // Counts and places as of the last reload or deletion.
    int numberOfSections() const { return m_geometry.numberOfSections(); }
    int numberOfRows(int section) const { return m_geometry.numberOfRows(section); }
    // The row under a point of the viewport; invalid over headers and below the rows.
    IndexPath indexPathAt(const QPoint &viewportPos) const;
    IndexPath indexPathForRow(const ListRow *row) const;
    // The row widget at a place, when it is in view.
    ListRow *rowWidget(const IndexPath &path) const;
    // Places of the rows in view, in order.
    QList<IndexPath> visibleIndexPaths() const;
    QList<ListRow *> visibleRows() const;
    // In content coordinates (0 is the top of the first section).
    QRect rowRect(const IndexPath &path) const;
    QRect headerRect(int section) const;
    QWidget *headerWidget(int section) const;
    QRect footerRect(int section) const;
    QWidget *footerWidget(int section) const;
    int contentHeight() const { return m_geometry.contentHeight(); }

    // Scrolling: the content's top edge lies contentOffset() above the viewport's.
    int contentOffset() const;
    int maximumContentOffset() const;
    void setContentOffset(int offset, bool animated = false);
    void scrollToRow(const IndexPath &path, ScrollPosition position = ScrollPosition::Top, bool animated = true);
    bool isScrollAnimating() const;

    // A row from the pool, put back at rest, or nullptr when none waits.
    ListRow *dequeueReusableRow(const QString &identifier);
    int pooledRowCount(const QString &identifier) const;

    // The pull-down control, owned by the list; nullptr removes it.
    void setPullControl(PullControl *control);
    PullControl *pullControl() const { return m_pull.control(); }
    // Off: the content never moves past its top, so nothing can be pulled.
    void setBounces(bool bounces) { m_pull.setBounces(bounces); }
    bool bounces() const { return m_pull.bounces(); }
    // How far the content is pulled down past its top now.
    qreal pullOffset() const { return m_pull.pull(); }

    // The row last tapped, until deselect().
    IndexPath selectedIndexPath() const { return m_selected; }
    void deselect() { m_selected = {}; }
    // Long presses on rows are reported only once options are set.
    void setRowLongPress(std::optional<LongPressOptions> options);

signals:
    void rowTapped(const IndexPath &path);
    // path is invalid when the press is not over a row.
    void rowLongPressed(const IndexPath &path, GesturePhase phase, const QPointF &viewportPos);
    void contentOffsetChanged(int offset);
    // The slide of a deleted row has ended.
    void rowDeleted(const IndexPath &path);
    void scrollAnimationFinished();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Deletion
    {
        IndexPath at;            // the gap lies before this row of the new numbering; invalid: none
        qreal height = 0;        // the gap's height now
        qreal progress = 0;      // of the slide, 0 to 1
        QPointer<ListRow> row;   // the row sliding out, when it was in view
        QPointer<QVariantAnimation> animation;
        int direction = -1;      // -1 to the left, +1 to the right
    };

    // ScrollTarget, fed by the gesture router.
    void touchDown() override;
    void scrollBegan() override;
    void scrollMoved(qreal dy, qreal velocityY) override;
    void scrollEnded(qreal velocityY) override;

    void rebuildLayout();
    void rebuildHeaders();
    void updateScrollRange();
    void layoutViewport();
    int viewportY(int contentY) const;
    void finishDeletion();
    void tapped(const GestureEvent &event);

    ListDataSource *m_source = nullptr;
    int m_defaultRowHeight = kDefaultRowHeight;
    ListGeometry m_geometry;
    QVector<QPointer<QWidget>> m_headers;
    QVector<QPointer<QWidget>> m_footers;
    ListRowPool m_rows;
    Deletion m_deleting;
    ListPull m_pull;
    ListScrollMotion m_motion;

    IndexPath m_selected;
};
