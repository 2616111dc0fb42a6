#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// The snippets the text entry expands, from the local snippet file. The file
// is read on first use and again at each reload() (the snippet return URL);
// a file that is refused keeps the snippets read before, a missing file
// leaves none. Main thread only.
class SnippetLibrary
{
public:
    // The instance over the default file, made on first request (main thread).
    static std::shared_ptr<SnippetLibrary> sharedLibrary();
    // Forgets the instance; the next request makes a new one.
    static void dropLibrary();

    explicit SnippetLibrary(QString path);

    // The snippet client's own switch, in the standard user defaults (absent:
    // on); a cancelled snippet return turns it off. Expansion also needs the
    // user's setting USERDEF_TE_0523.
    static bool isExpansionSwitchOn();
    static void setExpansionSwitch(bool on);
    // Both are on: the text entry expands abbreviations.
    static bool isExpansionWanted();

    QString path() const { return m_path; }

    // Reads the file again; empty when it was read, else why not.
    QString reload();

    std::optional<QString> expansionFor(const QString &abbreviation);
    int count();

private:
    void loadOnce();

    QString m_path;
    bool m_loaded = false;
    QHash<QString, QString> m_snippets;
};
