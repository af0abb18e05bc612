#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "device/hidapi_backend.h"
#include "device/simulated_lock.h"
#include "files/system_reason.h"

namespace rvx51 {

namespace {

// The path the file system takes the file to be, or the full path of the name when the file
// cannot be opened.
std::wstring ResolvedPath(const std::wstring& file) {
  const HANDLE handle =
      CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    std::vector<wchar_t> path(32768);
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length > 0 && length < path.size()) {
      std::wstring resolved(path.data(), length);
      // The same path as GetFullPathNameW gives it, without the long-path prefix.
      if (resolved.starts_with(L"\\\\?\\UNC\\")) return L"\\" + resolved.substr(7);
      if (resolved.starts_with(L"\\\\?\\")) return resolved.substr(4);
      return resolved;
    }
  }
  std::vector<wchar_t> full(32768);
  const DWORD length = GetFullPathNameW(file.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  return length > 0 && length < full.size() ? std::wstring(full.data(), length) : file;
}

// Windows' own upper case, the one its file systems compare names by.
std::wstring WithoutCase(std::wstring path) {
  if (!path.empty())
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.data(), static_cast<int>(path.size()), path.data(),
                  static_cast<int>(path.size()), nullptr, nullptr, 0);
  return path;
}

}  // namespace

std::string SimulatedBoardMutexName(const std::string& file) {
  std::string name = BoardMutexName(Utf8FromWide(WithoutCase(ResolvedPath(Wide(file)))));
  // An object's name holds MAX_PATH characters: a longer one keeps its start and gets a digest of the whole.
  if (name.size() > MAX_PATH - 20) {
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    name = name.substr(0, MAX_PATH - 40) + "-" + hex;
  }
  return name;
}

LockResult LockSimulatedBoard(const std::string& file, std::chrono::milliseconds wait) {
  return LockNamedMutex(SimulatedBoardMutexName(file), wait);
}

}  // namespace rvx51
