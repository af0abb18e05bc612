#pragma once

#include <wx/frame.h>

// For the tests that drive one build's window from outside and hold it against another's: when
// RVX51_DUMP_CONTROLS names a file, the window writes its control tree there once start-up is
// done and again on each timer tick that finds it changed. One control a line, tab-separated:
// member name, its parent's id, class, id, place and size in 96-DPI pixels, its place on the
// screen in the display's pixels, kind (control,
// text, page), enabled (1 or 0), the width its text takes in 96-DPI pixels, its text (a
// notebook's: the page shown); then the status bar's text, the name of the control with the
// keyboard focus, the client area's size, the display's DPI and where the client area lies on
// the screen, both in the display's pixels. Written whole, through a temporary
// file, so that a reader never sees a part.
void DumpControlsIfAsked(wxFrame* frame);
