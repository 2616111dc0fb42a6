#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

// The questions the editor puts to the user: which occurrences of a
// repeating event a save or a delete covers, whether to delete at all, and
// that no calendar takes the event. A chosen action runs only while the
// editor lives. Main thread only.
class EventEditPrompts
{
public:
    explicit EventEditPrompts(QWidget &editor) : m_editor(editor) {}

    // This occurrence only (unless its rule changed: the store keeps no rule
    // of its own for a single occurrence) or every future one.
    void askSaveSpan(bool ruleChanged, std::function<void()> thisOnly, std::function<void()> future);
    // For a repeating event this occurrence only or every future one; else
    // the one delete.
    void askDeleteSpan(bool repeating, std::function<void()> thisOnly, std::function<void()> future);
    void tellNoWritableCalendar();

private:
    void presentSheet(const QString &title, const QList<std::pair<QString, std::function<void()>>> &actions);

    QWidget &m_editor;
};
