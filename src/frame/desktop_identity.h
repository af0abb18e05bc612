#pragma once

#include <wx/toplevel.h>

// The name the desktop knows the program by: its X11 class and Wayland app id, matching the
// desktop entry org.rvx51.config.desktop.
inline constexpr char kDesktopName[] = "org.rvx51.config";

// Names the program for the desktop. Call before GTK starts. (wx gives every top-level window
// the application's display name as its X11 class: the application sets that name too.)
void NameProgramForDesktop();

// Gives the window the application icon, in every size built into the program.
void SetAppIcons(wxTopLevelWindow* window);
