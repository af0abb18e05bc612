// The user's folders from Windows' known-folder API, which follows a folder the user moved.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "files/system_reason.h"
#include "files/user_folders.h"

namespace rvx51 {

namespace {

std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id, const char* below) {
  wchar_t* known = nullptr;
  std::optional<std::string> folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &known) == S_OK && known != nullptr)
    folder = Utf8FromWide(known) + below;
  CoTaskMemFree(known);
  return folder;
}

}  // namespace

// The user's local application data (%LOCALAPPDATA%) keeps what belongs to this PC's boards.
std::optional<std::string> BackupFolder() { return KnownFolder(FOLDERID_LocalAppData, "\\rvx51\\backups"); }
// The roaming application data (%APPDATA%) keeps what the person wrote.
std::optional<std::string> NamesFolder() { return KnownFolder(FOLDERID_RoamingAppData, "\\rvx51\\names"); }
std::optional<std::string> SetsFolder() { return KnownFolder(FOLDERID_RoamingAppData, "\\rvx51\\sets"); }
// A demo is this PC's: it needs no roaming.
std::optional<std::string> DemoFolder() { return KnownFolder(FOLDERID_LocalAppData, "\\rvx51\\demo"); }

}  // namespace rvx51
