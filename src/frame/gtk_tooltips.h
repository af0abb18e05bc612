#pragma once

#include <wx/window.h>

// Controls laid out inside a group box that is their sibling lose their tooltip under GTK: the
// pointer's hit test finds the box, which has none, and GTK shows the container's tooltip or
// nothing. This makes the container answer with the tooltip of the control under the pointer,
// enabled or disabled, and with its own elsewhere.
void ShowChildTooltips(wxWindow* container);
