#pragma once

#include "daylist/cells/rootviewcell.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// What a swipe ended in: none, or one of the four slots (1 short right,
// 2 long right, 3 short left, 4 long left).
enum DerurActionCellState {
    DerurActionCellStateNone = 0,
    DerurActionCellState1 = 1,
    DerurActionCellState2 = 2,
    DerurActionCellState3 = 3,
    DerurActionCellState4 = 4,
};

// How a release past a threshold ends: the row leaves the cell (exit) or
// springs back before the state is reported (switch).
enum DerurActionCellMode {
    DerurActionCellModeExit = 0,
    DerurActionCellModeSwitch = 1,
};

enum DerurActionCellDirection {
    DerurActionCellDirectionLeft = 0,
    DerurActionCellDirectionCenter = 1,
    DerurActionCellDirectionRight = 2,
};

class DerurActionCell;

// Told when a swipe of a row ends in a state.
class DerurActionCellDelegate
{
public:
    virtual ~DerurActionCellDelegate() = default;
    // event: the occurrence the row showed from the start of the swipe to its
    // release. By the time this is called the row may show another one.
    virtual void derurActionCellDidTriggerState(DerurActionCell &cell, DerurActionCellState state,
                                                DerurActionCellMode mode, const CalendarEvent &event) = 0;
};

// A delegate that hands each triggered swipe to a function, so that its
// owner need not answer the cell itself.
class DerurActionCellHandler : public DerurActionCellDelegate
{
public:
    using Handler =
        std::function<void(DerurActionCell &, DerurActionCellState, DerurActionCellMode, const CalendarEvent &)>;

    explicit DerurActionCellHandler(Handler handler) : m_handler(std::move(handler)) {}

    void derurActionCellDidTriggerState(DerurActionCell &cell, DerurActionCellState state, DerurActionCellMode mode,
                                        const CalendarEvent &event) override
    {
        m_handler(cell, state, mode, event);
    }

private:
    Handler m_handler;
};

// One slot of the four: an icon name and a band colour, either may be empty.
struct DerurSlot
{
    QString iconName;                 // empty: no icon
    std::optional<QColor> color;      // nullopt: no colour

    bool isEmpty() const { return iconName.isEmpty() && !color; }
    bool operator==(const DerurSlot &other) const = default;
};
using DerurSlots = std::array<DerurSlot, 4>;

// The swipe row of every day list. The content follows a sideways drag; the
// band colour and icon of the slot the drag has reached show in the room it
// uncovers. Released past 20% of the width (69% for the long slots) in a
// slot that has a colour or an icon, the row reports that state to its
// delegate: in switch mode after a short bounce past the origin, in exit mode
// after sliding out of the cell. Released short of it, it springs back and
// reports nothing.
//
// A swipe belongs to the occurrence the row showed when it began: a row
// filled with another occurrence or taken back by the list during the drag
// springs back and reports nothing; a row taken back while it bounces reports
// its state at once for the occurrence it had.
class DerurActionCell : public RootViewCell
{
    Q_OBJECT
public:
    static constexpr qreal kStop1 = 0.2;
    static constexpr qreal kStop2 = 0.69;
    static constexpr int kBounceMs = 200;
    static constexpr int kBounceBackMs = 100;
    static constexpr qreal kBouncePoints = 20;
    static constexpr double kDurationAtRest = 0.35;
    static constexpr double kDurationRange = 0.15;

    explicit DerurActionCell(QWidget *parent = nullptr);

    void setDelegate(DerurActionCellDelegate *delegate) { m_delegate = delegate; }
    DerurActionCellDelegate *delegate() const { return m_delegate; }

    // The four slots in one call; an empty slot is not offered.
    void setFirstStateIconName(const QString &firstIcon, const std::optional<QColor> &firstColor,
                               const QString &secondIcon, const std::optional<QColor> &secondColor,
                               const QString &thirdIcon, const std::optional<QColor> &thirdColor,
                               const QString &fourthIcon, const std::optional<QColor> &fourthColor);
    void setSwipeSlots(const DerurSlots &swipeSlots) { m_slots = swipeSlots; }
    const DerurSlots &swipeSlots() const { return m_slots; }
    QString secondIconName() const { return m_slots[1].iconName; }
    QString fourthIconName() const { return m_slots[3].iconName; }
    // How many slots have an icon.
    int imageIconCount() const;

    DerurActionCellMode mode() const { return m_mode; }
    void setMode(DerurActionCellMode mode) { m_mode = mode; }
    DerurActionCellDirection direction() const { return m_direction; }
    qreal currentPercentage() const { return m_currentPercentage; }
    QString currentImageName() const { return m_currentImageName; }

    // --- The rules, by the percentage p of the width the content has moved
    // (positive: to the right).
    QString imageNameWithPercentage(qreal p) const;
    // A transparent colour between the short thresholds; nullopt for an empty slot.
    std::optional<QColor> colorWithPercentage(qreal p) const;
    static qreal imageAlphaWithPercentage(qreal p);
    static DerurActionCellDirection directionWithPercentage(qreal p);
    // Seconds of the slide out: 0.35 at rest, 0.20 at a width per second or faster.
    double animationDurationWithVelocity(qreal velocityX) const;
    static qreal offsetWithPercentage(qreal p, qreal width);
    static qreal percentageWithOffset(qreal offset, qreal width);
    // A slot with a colour or an icon; none is never valid, above 4 always.
    bool validateState(int state) const;
    DerurActionCellState stateWithPercentage(qreal p) const;

    // True from a release until the row is at rest and has reported.
    bool isReleasing() const { return m_phase != Phase::Rest && m_phase != Phase::Dragging; }

    // ListRow.
    void swipeBegan() override;
    void swipeEnded(qreal velocityX) override;
    void prepareForReuse() override;

protected:
    void swipeOffsetDidChange(qreal offset) override;

private:
    enum class Phase { Rest, Dragging, Exiting, Bouncing, BouncingBack };

    void animateWithOffset(qreal x);
    // The icon's centre for p, while dragging or after a release.
    std::optional<qreal> iconCentreX(qreal p, bool dragging) const;
    void showIcon(const QString &name, std::optional<qreal> centreX, qreal alpha);
    void moveWithDuration(double seconds, DerurActionCellDirection direction);
    void bounceToOrigin();
    // Runs fn on the next turn of the event loop unless another swipe came first.
    void nextTurn(std::function<void()> fn);
    void notifyDelegate();

    DerurActionCellDelegate *m_delegate = nullptr;
    DerurSlots m_slots;
    DerurActionCellMode m_mode = DerurActionCellModeSwitch;
    DerurActionCellDirection m_direction = DerurActionCellDirectionCenter;
    qreal m_currentPercentage = 0;
    QString m_currentImageName;

    Phase m_phase = Phase::Rest;
    quint64 m_generation = 0;     // one per swipe, so late steps of an older one do nothing
    CalendarEvent m_boundEvent;   // the occurrence the swipe acts on; null: nothing to report
    QImage m_icon;
    qreal m_iconX = 0;
    qreal m_iconAlpha = 0;
    // The release slides the icon along with the content.
    qreal m_slideFromOffset = 0;
    qreal m_slideToOffset = 0;
    qreal m_iconFromX = 0;
    qreal m_iconToX = 0;
    qreal m_alphaFrom = 0;
};
