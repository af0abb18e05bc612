#pragma once

#include <string>

namespace rvx51 {

// The system's words for why a call failed, given the errno the call left. On Windows, when
// errno was set from a Windows error by SetErrnoFromWindows, the words are Windows' own for that
// error ("The process cannot access the file because it is being used by another process").
std::string SystemReason(int error);

#ifdef _WIN32
// Sets errno to the nearest C error for a Windows error code and remembers the code, so that
// SystemReason gives Windows' own words for it.
void SetErrnoFromWindows(unsigned long windowsError);
// The UTF-16 form of a UTF-8 text, and back.
std::wstring Wide(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
#endif

}  // namespace rvx51
