// The host system's files and process as the editor needs them: where the
// user's data lives, folders, this program's own path, terminals.
#pragma once

#include <cstddef>
#include <functional>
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
// Reads a whole regular file; false with the system's words in `reason`
// (or "not a regular file" for a folder, a device or a pipe), and
// `missing` set when the file does not exist.
HOSTAPI bool readFile(const std::string& path, std::string& bytes, std::string* reason, bool* missing = nullptr);
// What an update makes of a file as it is now (null when there is none
// yet): true with the new bytes, or false with the reason.
using FileUpdate = std::function<bool(const std::string* current, std::string& bytes, std::string& why)>;
// Replaces a file with what `update` makes of it while the update of every
// other editor waits, so that each builds on what the last one wrote. The
// new bytes go to a temporary file in the same folder that is synced and
// then renamed over the file, and the folder is synced, so that the file is
// either the old one or the new one, whatever happens meanwhile. A
// symbolic link is followed and its target replaced, and the file keeps its
// permissions (a new one gets those the umask leaves). False with the
// system's words in `reason` (a full disk, a quota, a file-size limit),
// the file as it was and no temporary file left.
HOSTAPI bool updateFile(const std::string& path, const FileUpdate& update, std::string* reason);
// Removes the temporary files that editors killed during an update left
// beside the file; those of editors still at work stay.
HOSTAPI void removeLeftovers(const std::string& path);
// Whether updateFile could write the file: its folder exists and may be
// written, and the file, when it exists, is a regular one that may be
// written (a file without any write permission counts as read-only).
HOSTAPI bool canReplaceFile(const std::string& path, std::string* reason);
// Tells the system that a large block of memory about to be filled will be
// used whole (on Linux: backed by huge pages where it allows, so that
// filling it takes a few hundred page faults rather than a fault every
// 4 KB); nothing where there is no such advice.
HOSTAPI void adviseFilledWhole(void* block, size_t size);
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
