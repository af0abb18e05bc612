#pragma once

class wxKeyEvent;
class wxWindow;

// Tab between the controls that lie on the frame itself (the top strip and the notebook's tabs),
// where the system does not walk them: true when it moved the focus. Each page walks its own.
bool MoveFocusByTab(wxWindow* frame, const wxKeyEvent& event);

// The focused control shows its focus mark from the start, not only once a key has moved it; a
// check box without a text shows one too.
void ShowFocusMarks(wxWindow* frame);
