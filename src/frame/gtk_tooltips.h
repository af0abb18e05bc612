#pragma once

#include <wx/choice.h>
#include <wx/window.h>

// Controls laid out inside a group box that is their sibling lose their tooltip under GTK: the
// pointer's hit test finds the box, which has none, and GTK shows the container's tooltip or
// nothing. This makes the container answer with the tooltip of the control under the pointer,
// enabled or disabled, and with its own elsewhere.
void ShowChildTooltips(wxWindow* container);

// A choice narrower than some of its entries: its tooltip adds the selected entry, whole, as a
// second line under its own text.
void NameSelectedEntryInTooltip(wxChoice* choice);
