#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// Lets the fixed-size controls draw whole at their sizes under GTK's default theme.
void ApplyCompactControlStyle();

// Message dialogs ask the window manager for a title bar with a close box only, no minimise or
// maximise box, as the toolkit's own title bars draw a dialog.
void ApplyDialogDecorations();

// A choice whose longest item needs more room than its size leaves at the default font.
void UseSmallChoiceText(wxChoice* choice);
// A choice of functions ("Encoder + PushBtn"): small text where the toolkit's font needs it.
void UseFunctionChoiceText(wxChoice* choice);

// A text in a large font reads as dark as the small texts around it. Windows smooths the thin
// strokes of a large font into greys, which read as grey text on the page's grey: it is drawn in
// the system's own text colour, black, so that its strokes come out as dark as the small texts'.
// GTK's font has strokes as dark as its small texts'.
void ShowAsLargeText(wxStaticText* text);

// The pixels a static text draws beyond the extent of its text: Windows' last glyph overhangs it.
int TextOverhang(const wxWindow* text);

// A window's scroll bars drawn whenever it can scroll: GTK's overlay scroll bars show only under
// the pointer, and a page that hides its last rows must say that it scrolls.
void ShowScrollBarsAlways(wxWindow* window);

// A key button: disabled, it looks plainly unlike an enabled one.
void StyleAsKeyButton(wxButton* button);

// A key button whose slot was tested: a border of its own, beside any colours the button has.
void ShowAsTested(wxButton* button, bool tested);
// The colour of that border: at least 3:1 against a light theme's buttons and a dark theme's, and
// unlike the blue of the theme's focus.
inline const wxColour kTestedBorder(200, 80, 255);

// A group box whose label is drawn on the colour behind it, over any line that runs there.
void DrawLabelOn(wxStaticBox* box, const wxColour& colour);

// The controls of a container that lie inside its group boxes draw from their first paint on.
void LetControlsInBoxesPaint(wxWindow* container);

// Whether the window is on the screen, so that what is drawn can be seen: mapped and viewable
// under GTK; shown elsewhere.
bool OnScreen(wxWindow* window);
