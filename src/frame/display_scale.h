#pragma once

#include <wx/window.h>

class wxChoice;

// The layout tables place every control in pixels of a 96-DPI display. Where the toolkit counts
// the display's own pixels (Windows), this scales the places and sizes of the window's controls
// for its DPI, now and whenever the window moves to a display of another DPI; static texts keep
// the size of their text, which their font already has at the display's DPI. Under GTK, which
// counts pixels of 96 DPI at every scale, it changes nothing.
void ScaleLayoutForDisplay(wxWindow* window);

// Where a drop-down list draws its selection, in its own pixels, where the toolkit says (Windows);
// empty where the toolkit lays the text out itself (GTK).
wxRect SelectionField(const wxChoice* choice);

// After a drop-down list's items change: where the toolkit would cut the widest, its font is made
// just small enough (Windows); GTK's list fits its text itself.
void FitChoiceToItems(wxChoice* choice);
