// GTK walks every control of the window with Tab and always marks the focused one.
#include "frame/keyboard_focus.h"

bool MoveFocusByTab(wxWindow*, const wxKeyEvent&) { return false; }

void ShowFocusMarks(wxWindow*) {}
