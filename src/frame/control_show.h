#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colour.h>

#include "frame/layout_tables.h"

// Setting what a control shows when it may show it already: a refresh of the whole image passes
// every control, and the toolkit's setters redo their work even for an unchanged value.

// Relabels a button in place: the toolkit's own relabel rebuilds the label widget each time, which
// is what made showing a full image slow. GetLabel(), the drawn text and the accessible name agree
// afterwards, as with SetLabel.
void SetButtonLabel(wxButton* button, const wxString& text);

// A button made without a label holds an empty image until its first label, and swapping that for
// a label widget once the window is up costs as much as the old relabel. This gives it its empty
// label widget at once, while that is cheap; GetLabel() stays empty.
void GiveButtonLabelWidget(wxButton* button);

// Selects an item (wxNOT_FOUND: none).
void SetChoiceSelection(wxChoice* choice, int index);

// Gives a window its own background colour, or the theme's for wxNullColour; true if that changed
// what it shows (the caller then refreshes it).
bool SetOwnBackground(wxWindow* window, const wxColour& colour);
// The same for the text colour.
bool SetOwnForeground(wxWindow* window, const wxColour& colour);
// Both at once: a window given a background of its own is given a text colour readable on it.
bool SetOwnColours(wxWindow* window, const wxColour& background, const wxColour& text);

// The text colour of a light theme. Every background the window sets itself is light (the frame's,
// the pages', the highlights), so a dark desktop theme's light texts would not read on them.
inline const wxColour kTextOnFixedBackground(46, 52, 54);

inline wxColour ColourOf(const rvx51::layout::Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }
