// Windows hands the foreground to another program's window before it tells this one that it
// is no longer active; the window's own dialogs belong to this process.
#include <windows.h>

#include "frame/focus_owner.h"

bool FocusWentToAnotherProgram() {
  const HWND foreground = ::GetForegroundWindow();
  if (foreground == nullptr) return true;
  DWORD process = 0;
  ::GetWindowThreadProcessId(foreground, &process);
  return process != ::GetCurrentProcessId();
}
