/*
 * Sets the program name through GLib and builds a window's icon bundle from the PNGs compiled into
 * the program.
 */
#include "frame/desktop_identity.h"

#include <glib.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include "frame/embedded_file.h"

void NameProgramForDesktop() { g_set_prgname(kDesktopName); }

void SetAppIcons(wxTopLevelWindow* window) {
  // wxImage owns the added handler; the check keeps a second call from adding another.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  wxIconBundle icons;
  for (int i = 0; i < kAppIconPngsCount; ++i) {
    const wxBitmap bitmap = wxBitmap::NewFromPNGData(kAppIconPngs[i].data, kAppIconPngs[i].size);
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    icons.AddIcon(icon);
  }
  window->SetIcons(icons);
}
