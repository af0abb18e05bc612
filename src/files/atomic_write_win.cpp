// The atomic save on Windows: the new contents go to a temporary file beside the target,
// flushed to the disk, then MoveFileExW replaces the target in one step and returns only once
// the move is on the disk.
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>

#include "files/atomic_write.h"
#include "files/system_reason.h"
#include "files/utf8_path.h"

namespace rvx51 {

namespace {

constexpr DWORD kReplaceRetryMs = 100;

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = PathFromUtf8(path).parent_path();
  return folder.empty() ? std::string(".") : Utf8OfPath(folder);
}

bool Fail() {
  SetErrnoFromWindows(GetLastError());
  return false;
}

std::wstring TemporaryName(const std::string& folder) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random(std::random_device{}() ^ (std::uint64_t{GetCurrentProcessId()} << 32) ^
                                      counter.fetch_add(1));
  std::string name = "/.rvx51-";
  for (int k = 0; k < 6; ++k) name += kChars[random() % (sizeof kChars - 1)];
  return (PathFromUtf8(folder) / PathFromUtf8(name.substr(1))).wstring();
}

// Writes data into a new file of folder and flushes it; its name on success, nothing (errno
// set) with nothing left behind on failure.
std::optional<std::wstring> WriteNewFile(const std::string& folder, std::string_view data) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = TemporaryName(folder);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      Fail();
      return std::nullopt;
    }
    bool ok = true;
    while (ok && !data.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 20));
      ok = WriteFile(file, data.data(), chunk, &written, nullptr) && written > 0;
      data.remove_prefix(written);
    }
    ok = ok && FlushFileBuffers(file);
    if (!ok) Fail();
    const int error = errno;
    CloseHandle(file);
    if (ok) return name;
    DeleteFileW(name.c_str());
    errno = error;
    return std::nullopt;
  }
  SetErrnoFromWindows(ERROR_FILE_EXISTS);
  return std::nullopt;
}

// A file another program holds open without letting others replace it refuses the move and
// stays as it was; a reader (a virus scanner, an indexer, another of our programs) holds a file
// only for a moment, so the move is tried once more after a short wait. Windows says why.
bool ReplaceWith(const std::wstring& temporary, const std::wstring& target) {
  constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExW(temporary.c_str(), target.c_str(), kFlags)) return true;
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
  Sleep(kReplaceRetryMs);
  return MoveFileExW(temporary.c_str(), target.c_str(), kFlags) != 0;
}

}  // namespace

void SyncDirectory(const std::string&) {}  // MOVEFILE_WRITE_THROUGH made the move durable

std::optional<std::string> WriteTemporaryFile(const std::string& folder, std::string_view data) {
  const auto name = WriteNewFile(folder, data);
  if (!name) return std::nullopt;
  return Utf8OfPath(std::filesystem::path(*name));
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, AtLink atLink,
                         const std::function<bool()>& lastCheck) {
  const std::string path = Utf8OfPath(file);
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  const std::wstring target = PathFromUtf8(path).wstring();
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return Fail();
  if (exists && atLink == AtLink::Refuse && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    errno = ELOOP;
    return false;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return false;
  }
  // The move would replace a file its owner made read-only; that is the owner's call.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetErrnoFromWindows(ERROR_ACCESS_DENIED);
    return false;
  }
  // A folder that takes no new file gets no save: rewriting the file in place could leave it
  // half old, half new.
  const auto temporary = WriteNewFile(FolderOf(path), data);
  if (!temporary) return false;
  const bool checked = !lastCheck || lastCheck();
  if (!checked || !ReplaceWith(*temporary, target)) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary->c_str());
    if (checked) {
      SetErrnoFromWindows(error);
    } else {
      errno = ECANCELED;
    }
    return false;
  }
  return true;
}

bool MoveToNewName(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING a taken name fails the move (EEXIST).
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  SetErrnoFromWindows(GetLastError());
  return false;
}

}  // namespace rvx51
