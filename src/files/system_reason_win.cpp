/*
 * Carries a Windows error through code that reports failures by errno, without losing its exact
 * wording. SetErrnoFromWindows remembers the code beside the errno it maps to; SystemReason looks
 * the code up again when the errno it is given matches that one, and otherwise falls back to
 * strerror. The remembered pair is per thread, so the reason has to be asked for on the thread
 * where the call failed.
 */
#include "files/system_reason.h"

// The system's reasons on Windows: its own words for the Windows error behind an errno, and the
// UTF-16 its calls take.
#include <windows.h>

#include <cerrno>
#include <cstring>

namespace rvx51 {

namespace {

// The Windows error behind the errno set last on this thread.
thread_local DWORD lastWindowsError = 0;
thread_local int errnoOfWindowsError = 0;

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    // A code without a case still gives a nonzero errno, so the failure is not lost.
    default: return EIO;
  }
}

}  // namespace

void SetErrnoFromWindows(unsigned long windowsError) {
  lastWindowsError = windowsError;
  errnoOfWindowsError = ErrnoOf(windowsError);
  errno = errnoOfWindowsError;
}

std::wstring Wide(const std::string& utf8) {
  // The conversion call fails on a length of zero, so empty text returns before it.
  if (utf8.empty()) return {};
  // This first call only measures; with an explicit length it counts no terminating null, so n is
  // the exact size.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string SystemReason(int error) {
  if (lastWindowsError != 0 && error == errnoOfWindowsError) {
    wchar_t* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call write the address of a buffer it allocates
    // into text, hence the cast and the LocalFree. Inserts are ignored because no arguments are
    // passed to fill them.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, lastWindowsError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n != 0 && text != nullptr) {
      std::wstring words(text, n);
      LocalFree(text);
      // One line like strerror's, without the full stop and line end Windows adds.
      while (!words.empty() &&
             (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' || words.back() == L' '))
        words.pop_back();
      return Utf8FromWide(words);
    }
  }
  return std::strerror(error);
}

}  // namespace rvx51
