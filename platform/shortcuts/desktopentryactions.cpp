#include "platform/shortcuts/desktopentryactions.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr qint64 kMaxEntryBytes = 256 * 1024;
const QString kMainGroup = QStringLiteral("[Desktop Entry]");
const QString kActionGroup = QStringLiteral("[Desktop Action %1]");

struct Group
{
    QString header; // empty for the lines before the first group
    QStringList lines;
};

QList<Group> groupsOf(const QString &text)
{
    QList<Group> groups{{}};
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']')))
            groups.append({line.trimmed(), {}});
        else
            groups.last().lines.append(line);
    }
    return groups;
}

// A localised string of the entry: one line, no escapes to misread.
QString plainValue(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('\\'))
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

QString valueOf(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

QString DesktopEntryActions::installedEntryPath()
{
    // A run with a data folder of its own (tests, portable runs) leaves the
    // desktop's entry alone: it would only find one of its own there.
    const QString home = DataPaths::ownHome();
    const QString dataHome = !home.isEmpty() ? home
                                             : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataHome + QStringLiteral("/applications/plovik.desktop");
}

std::optional<QString> DesktopEntryActions::rewritten(const QString &text, const QStringList &managedIds,
                                                      const QList<Action> &actions)
{
    static const QRegularExpression validId(QStringLiteral("^[A-Za-z0-9-]+$"));
    QList<Group> groups = groupsOf(text);
    Group *main = nullptr;
    for (Group &group : groups) {
        if (group.header == kMainGroup)
            main = &group;
    }
    if (!main)
        return std::nullopt;
    const QString exec = valueOf(main->lines, QStringLiteral("Exec"));
    const QStringList mimeTypes = valueOf(main->lines, QStringLiteral("MimeType")).split(QLatin1Char(';'));
    if (!exec.endsWith(QStringLiteral(" %u")) || !mimeTypes.contains(QStringLiteral("x-scheme-handler/plovik3")))
        return std::nullopt;
    const QString command = exec.chopped(3);

    QStringList ids;
    for (const Action &action : actions) {
        if (validId.match(action.id).hasMatch() && !ids.contains(action.id))
            ids.append(action.id);
    }
    for (const QString &id : valueOf(main->lines, QStringLiteral("Actions")).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!managedIds.contains(id) && !ids.contains(id))
            ids.append(id);
    }
    const QString actionsLine = QStringLiteral("Actions=") + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    bool replaced = false;
    for (QString &line : main->lines) {
        if (line.startsWith(QStringLiteral("Actions="))) {
            line = actionsLine;
            replaced = true;
        }
    }
    if (!replaced) {
        // The blank lines that end the group stay last.
        qsizetype at = main->lines.size();
        while (at > 0 && main->lines.at(at - 1).trimmed().isEmpty())
            --at;
        main->lines.insert(at, actionsLine);
    }

    QStringList out;
    for (const Group &group : std::as_const(groups)) {
        const bool managed = std::any_of(managedIds.begin(), managedIds.end(),
                                         [&](const QString &id) { return group.header == kActionGroup.arg(id); });
        if (managed)
            continue;
        if (!group.header.isEmpty())
            out.append(group.header);
        out.append(group.lines);
    }
    // Trailing blank lines go; each new group is set off by one.
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    for (const Action &action : actions) {
        if (!validId.match(action.id).hasMatch())
            continue;
        out << QString() << kActionGroup.arg(action.id) << QStringLiteral("Name=") + plainValue(action.name)
            << QStringLiteral("Name[ja]=") + plainValue(action.japaneseName)
            << QStringLiteral("Exec=") + command + QLatin1Char(' ') + plainValue(action.arguments);
    }
    out.append(QString());
    return out.join(QLatin1Char('\n'));
}

bool DesktopEntryActions::rewrite(const QString &path, const QStringList &managedIds, const QList<Action> &actions,
                                  QString *error)
{
    QByteArray content;
    if (!AtomicFile::read(path, &content, kMaxEntryBytes, error))
        return false;
    const QString text = QString::fromUtf8(content);
    const std::optional<QString> next = rewritten(text, managedIds, actions);
    if (!next) {
        if (error)
            *error = QStringLiteral("%1 is not Plovik's desktop entry").arg(path);
        return false;
    }
    if (*next == text)
        return true;
    return AtomicFile::write(path, next->toUtf8(), error);
}
