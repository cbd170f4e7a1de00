// Opening the sequence and page position files in the user's text editor.
//
// The editor is the user's own program: $VISUAL, else $EDITOR (its words split at blanks),
// else xdg-open. It is started directly with the file as one argument, never through a shell,
// so a path with spaces or shell characters opens that file and nothing else. The program does
// not wait for it; the edited text is read at the next download. When no editor starts, the
// program's own text editor window opens the file (teletext_hooks.open_editor_window).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The editor commands to try for a file, in order, each an argv ending in the file.
std::vector<std::vector<std::string>> editor_commands(const std::string& path);
// Starts the first editor that can be started; its process id, or -1 when none started. The
// caller reaps the process.
pid_t spawn_editor(const std::string& path);
// Opens a file for editing: spawn_editor (reaped in the background), else the editor window.
// False when neither was possible.
bool edit_file(const std::string& path);

// "&Edit Sequence File...": edits "shares.seq" (an existing file of that name in any case).
bool EditSequenceFile();
// "Edit Teletext &Page Definition File...": chooses a "*.PAG" file and edits it; false when
// the chosen file could not be opened (a cancelled choice is no failure).
bool EditPageDefinitionFile();
