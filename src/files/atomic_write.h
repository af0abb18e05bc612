#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/utf8_path.h"

namespace rvx51 {

// What a save does with a symbolic link at the path it is given.
enum class AtLink {
  WriteThrough,  // writes the file the link names; the link stays
  Refuse,        // writes nothing, errno ELOOP; a link made there meanwhile is replaced, never followed
};

// Replaces the contents of the file at path with data, so that a reader or a crash sees
// either the whole new contents or the old ones. The new file is written next to the target,
// synced and renamed over it; the target's permissions are kept and a symbolic link is
// dealt with as atLink says. The folder must take a new file: the file is never rewritten in
// place. On failure no temporary file is left behind and the old file is untouched, and errno
// says why. lastCheck, when given, is called just before the rename, once the new file is
// written and synced: when it says no, nothing is replaced (errno ECANCELED).
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                                       AtLink atLink = AtLink::WriteThrough,
                                       const std::function<bool()>& lastCheck = {});
// A path given as text is UTF-8 on every system (std::filesystem would read it in Windows' ANSI
// code page).
[[nodiscard]] inline bool WriteFileAtomically(const std::string& file, std::string_view data,
                                              AtLink atLink = AtLink::WriteThrough,
                                              const std::function<bool()>& lastCheck = {}) {
  return WriteFileAtomically(PathFromUtf8(file), data, atLink, lastCheck);
}
[[nodiscard]] inline bool WriteFileAtomically(const char* file, std::string_view data,
                                              AtLink atLink = AtLink::WriteThrough,
                                              const std::function<bool()>& lastCheck = {}) {
  return WriteFileAtomically(PathFromUtf8(file), data, atLink, lastCheck);
}

// Writes data into a new file of folder with a name of its own (".rvx51-" and six random
// characters, so a dot-named file no folder watcher takes for anything), created exclusively
// and never through a symbolic link, synced and closed. Returns its path, or nothing (errno
// says why) with nothing left behind. The caller renames it where it belongs.
std::optional<std::string> WriteTemporaryFile(const std::string& folder, std::string_view data);

// Moves the file at from to the name to, which nobody has taken: never replaces a file, even one
// made there meanwhile (errno EEXIST). False with errno saying why.
[[nodiscard]] bool MoveToNewName(const std::string& from, const std::string& to);

// Makes a rename or link in the folder durable. Best effort: some filesystems cannot sync a
// folder, and a rename leaves either the old or the new name whole whatever happens.
void SyncDirectory(const std::string& dir);

}  // namespace rvx51
