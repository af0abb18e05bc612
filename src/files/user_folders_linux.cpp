// The user's folders as the XDG base directories name them.
#include <cstdlib>

#include "files/user_folders.h"

namespace rvx51 {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// $VARIABLE, or $HOME/fallback when that is unset, empty or relative: a relative path is not a
// valid value, it would put files wherever a program started.
std::optional<std::string> XdgFolder(const char* variable, const char* fallback, const char* below) {
  std::string base = Environment(variable);
  if (!base.starts_with('/')) {
    const std::string home = Environment("HOME");
    if (!home.starts_with('/')) return std::nullopt;
    base = home + fallback;
  }
  return base + below;
}

}  // namespace

std::optional<std::string> BackupFolder() { return XdgFolder("XDG_STATE_HOME", "/.local/state", "/rvx51/backups"); }
std::optional<std::string> NamesFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share", "/rvx51/names"); }
std::optional<std::string> SetsFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share", "/rvx51/sets"); }
std::optional<std::string> DemoFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share", "/rvx51/demo"); }

}  // namespace rvx51
