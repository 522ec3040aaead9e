// The host system's files and process as the editor needs them: where the
// user's data lives, folders, this program's own path, terminals.
#pragma once

#include <string>

#include "host/hostapi.h"

namespace sim::platform {

// The user's data folder: $XDG_DATA_HOME, else ~/.local/share; %APPDATA%
// on Windows.
HOSTAPI std::string userDataFolder();
// Whether the character separates folders in a path.
HOSTAPI bool isPathSeparator(char c);
// Creates one folder; false with the system's words in `reason` when it was
// neither made nor there already.
HOSTAPI bool makeFolder(const std::string& path, std::string* reason);
// Reads a whole file; false with the system's words in `reason`, and
// `missing` set when the file does not exist.
HOSTAPI bool readFile(const std::string& path, std::string& bytes, std::string* reason, bool* missing = nullptr);
// Writes a whole file through a temporary file in the same folder and a
// rename, so that the file is either the old one or the new one; a symbolic
// link is followed and its target replaced, and the file keeps its
// permissions (a new one gets those the umask leaves). False with the
// system's words in `reason`, and no temporary file left.
HOSTAPI bool replaceFile(const std::string& path, const std::string& bytes, std::string* reason);
// Whether replaceFile could write the file: its folder exists and may be
// written, and the file, when it exists, is a regular one that may be
// written (a file without any write permission counts as read-only).
HOSTAPI bool canReplaceFile(const std::string& path, std::string* reason);
// This program's own file; empty when the system does not say.
HOSTAPI std::string executablePath();
// Whether standard input (0) or standard error (2) is a terminal.
HOSTAPI bool isTerminal(int fd);
// Whether the process was given a standard input at all (a program started
// from the desktop has none).
HOSTAPI bool hasStandardInput();
// A windowed program started from a console that gave it no standard
// handles takes that console for them, so that what it prints shows there.
HOSTAPI void useParentConsole();

}  // namespace sim::platform
