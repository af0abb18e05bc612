#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include "model/config_image.h"

// The modifier bits (0x01 Control, 0x02 Shift, 0x04 Alt, AltGr as Alt) of the keys down at a
// key-down, from that event's own state as the system delivered it, never from earlier events.
rvx51::Byte ModifiersAtKeyDown(const wxKeyEvent& event);

// The system's name of an event's key ("Super_L"), or "key code N" when it has none.
wxString KeyNameOfEvent(const wxKeyEvent& event);

// On getting the keyboard back and on arming a key button: the system's record of the modifier
// keys that ModifiersAtKeyDown reads, put right for those released while another window had the
// keyboard where the record lags behind the keyboard (Wine's, until its queue next catches up).
void ForgetModifiersReleasedElsewhere();
