#pragma once

#include "shell/commands/schemecommands.h"

#include <functional>
#include <memory>

class SnippetLibrary;

// The snippet client of the desktop: the snippets live in the local snippet
// file, so a snippet return URL ("plovik3-get-snippets-xc:", or with the
// words "snippets", "get-snippets", "success", "cancel" or "error") makes it
// read that file again; nothing the URL carries is taken in. A URL with any
// other word is not its own and runs as a command. Main thread.
class SnippetFileClient final : public SnippetClient
{
public:
    using LibrarySource = std::function<std::shared_ptr<SnippetLibrary>()>;

    // The library to read again; by default the shared one.
    explicit SnippetFileClient(LibrarySource library = {});

    Result handleGetSnippetsURL(const QUrl &url) override;
    // The library's switch.
    void setExpansionEnabled(bool enabled) override;

private:
    LibrarySource m_library;
};
