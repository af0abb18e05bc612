#pragma once

class wxWindow;

// Lays the frame's top strip out in rows no wider than `width` (the client area's), so that a
// window narrower than the layout still shows every control of it. The strip is read as groups:
// a group box with the controls inside it, or a control on its own. Groups that fit where the
// layout puts them stay there; the others follow in rows below, from the strip's left edge, and
// `below` (the notebook) moves down by the rows added. Returns how far it moved.
int WrapTopStrip(wxWindow* frame, wxWindow* below, int width);
