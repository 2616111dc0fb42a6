#pragma once

#include "editing/contacts/utilselcontact.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class EventEditDraft;
class EventEditExits;
class EventEditTable;
class QWidget;

// The way from the editor to a contact and back: the editor dims under the
// contact picker; a chosen entry fills the title and the location, a cancel
// leaves the event as it was; either way the dimming fades. In quick mode a
// chosen entry saves the event at once (and closes the editor). When no
// picker can be shown (no consent yet, or refused), the dimming goes at
// once. The picker's answers arrive as the posts "Notif_SelContact_Done"
// and "Notif_SelContact_Cancel". It stands on the editor's screen, writes
// the edited copy and fills the table again. Main thread only.
class EventEditContactPath : public QObject
{
    Q_OBJECT
public:
    static constexpr double kDimAlpha = 0.7;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kQuickCloseDelaySeconds = 1.3;

    EventEditContactPath(QWidget &screen, EventEditDraft &draft, EventEditTable &table, EventEditExits &exits);
    ~EventEditContactPath() override;

    // The observers of the picker's posts (anew).
    void startNotification();
    void stopNotification();

    void tapAddress();
    void selectContactDone(const QVariantMap &userInfo);
    void selectContactCancel();
    // The path ends with a chosen contact, and without one.
    void closeAddress2();
    void closeAddress3();

    // The dimming while the path runs.
    QWidget *grayView() const { return m_grayView; }
    UtilSelContact *usc() const { return m_usc; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs now when the editor is the top screen, else once it is again.
    void whenEditorOnTop(std::function<void()> run);

    QWidget &m_screen;
    EventEditDraft &m_draft;
    EventEditTable &m_table;
    EventEditExits &m_exits;
    QPointer<QWidget> m_grayView;
    QPointer<UtilSelContact> m_usc;
};
