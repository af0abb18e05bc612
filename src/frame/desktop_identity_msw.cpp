// Windows: the program's icon is a resource in the executable (packaging/windows/rvx51.rc.in),
// in every size Windows asks for, and the shell knows the program by its executable.
#include <wx/iconbndl.h>

#include "frame/desktop_identity.h"

void NameProgramForDesktop() {}

void SetAppIcons(wxTopLevelWindow* window) { window->SetIcons(wxIconBundle(wxS("appicon"), nullptr)); }
