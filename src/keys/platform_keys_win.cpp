// The key events of Windows: the raw key code is the virtual key, the raw flags the message's
// lParam with the scan code; Wine's AltGr comes as a key of its own.
#include "keys/platform_keys.h"

namespace rvx51 {

const bool kAltGrSendsLeftControl = true;

long AltGrRuleTime(int rawKeyCode, unsigned rawFlags, long time) {
  return IsWineAltGr(rawKeyCode, rawFlags) ? 0 : time;
}

unsigned KeyPositionOfEvent(int rawKeyCode, unsigned rawFlags) {
  return HardwareCodeFromWindowsKey(rawKeyCode, rawFlags);
}

}  // namespace rvx51
