#include "files/backups.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <system_error>

#include "files/atomic_write.h"
#include "files/config_file.h"

namespace rvx51 {

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string TimeText(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Moves from to a name nobody has taken; never replaces a file, even one made meanwhile.
bool MoveToNewName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Filesystems without RENAME_NOREPLACE: a hard link fails the same way on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool Newer(const Backup& a, const Backup& b) {
  if (a.time != b.time) return a.time > b.time;
  if (a.sequence != b.sequence) return a.sequence > b.sequence;
  return a.serialName < b.serialName;
}

}  // namespace

std::optional<std::string> BackupFolder() {
  std::string base = Environment("XDG_STATE_HOME");
  // A relative path is not a valid value: it would put backups wherever a program started.
  if (!base.starts_with('/')) {
    const std::string home = Environment("HOME");
    if (home.empty()) return std::nullopt;
    base = home + "/.local/state";
  }
  return base + "/rvx51/backups";
}

std::string BackupSerialName(const std::optional<std::wstring>& serial) {
  if (!serial || serial->empty()) return "no-serial";
  std::string name;
  for (const wchar_t c : *serial) {
    const bool kept =
        (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
    name += kept ? static_cast<char>(c) : '_';
  }
  return name;
}

std::vector<Backup> ListBackups(const std::string& folder, const std::optional<std::string>& serialName) {
  static const std::regex kName(R"((.+)-(\d{8}-\d{6})(?:-(\d{1,9}))?\.xml)");
  std::vector<Backup> backups;
  std::error_code error;
  // Stepping with an error code: a folder that fails part way ends the list, never throws.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, kName)) continue;
    if (serialName && match[1] != *serialName) continue;
    backups.push_back({it->path().string(), match[1], match[2], match[3].matched ? std::stoi(match[3]) : 0});
  }
  std::sort(backups.begin(), backups.end(), Newer);
  return backups;
}

std::optional<std::string> SaveBackup(const std::string& folder, const std::string& serialName,
                                      const ConfigImage& image, std::time_t now) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return std::nullopt;
  const std::string stem = folder + "/" + serialName + "-" + TimeText(now);
  const std::string temporary = folder + "/.backup-" + std::to_string(::getpid()) + ".tmp";
  if (SaveConfigFile(temporary, image) != SaveStatus::Saved) return std::nullopt;
  std::optional<std::string> saved;
  for (int sequence = 0; sequence < 1000 && !saved; ++sequence) {
    std::string path = stem;
    if (sequence > 0) path.append("-").append(std::to_string(sequence));
    path.append(".xml");
    if (MoveToNewName(temporary, path)) {
      saved = path;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!saved) {
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  SyncDirectory(folder);
  // The backup just saved is always kept, with the newest of the others: names from a clock
  // that was once set ahead must not push it out the moment it is made.
  std::vector<Backup> others = ListBackups(folder, serialName);
  std::erase_if(others, [&](const Backup& backup) { return backup.path == *saved; });
  for (std::size_t k = kBackupsKept - 1; k < others.size(); ++k) fs::remove(others[k].path, error);
  return saved;
}

}  // namespace rvx51
