#pragma once

#include <wx/string.h>

#include "keys/key_capture.h"
#include "model/config_image.h"

// Key capture state, shared by the key-down handler and the store step.
inline int KeyButton = 0;  // armed slot + 1, 0 when none is armed
inline int keyCode = 0;
inline rvx51::Byte keyRawCode = 0;
inline rvx51::Byte keyModifier = 0;
inline rvx51::Byte keyUsageId = 0;  // the usage of the last key pressed, by its position
inline wxString ButtonText;
inline rvx51::HeldModifierKeys HeldModifiers{rvx51::kAltGrSendsLeftControl};
// While the inputs are tested: the key last pressed, whose repeats are not new test inputs.
inline rvx51::HeldKey TestKeyHeld;
// Key-downs the frame has seen, for tests to wait on.
inline unsigned KeyDownsSeen = 0;
