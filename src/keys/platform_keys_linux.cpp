// The key events of the GTK toolkit: the raw flags are the X hardware keycode itself.
#include "keys/platform_keys.h"

namespace rvx51 {

const bool kAltGrSendsLeftControl = false;

long AltGrRuleTime(int, unsigned, long time) { return time; }

unsigned KeyPositionOfEvent(int, unsigned rawFlags) { return rawFlags; }

}  // namespace rvx51
