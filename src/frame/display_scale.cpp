/*
 * Multiplies the positions and sizes of a window's descendants by a DPI factor, once at the call
 * and again on a DPI change. The controls must already be in place when ScaleLayoutForDisplay is
 * called, since the first pass scales what it finds.
 */
#include "frame/display_scale.h"

#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <cmath>

// Where pixels follow the display already (GTK), nothing is scaled here.
#ifndef wxHAS_DPI_INDEPENDENT_PIXELS
namespace {

int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

// A notebook places its pages itself, and the status bar is the frame's to place.
void ScaleChildren(wxWindow* parent, double factor) {
  // A notebook's pages keep their rectangles, but the recursion still scales what lies on them.
  const bool pages = dynamic_cast<const wxBookCtrlBase*>(parent) != nullptr;
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || dynamic_cast<const wxStatusBar*>(child) != nullptr) continue;
    if (!pages) {
      const wxRect rect = child->GetRect();
      const wxSize size = dynamic_cast<const wxStaticText*>(child) != nullptr
                              ? rect.GetSize()
                              : wxSize(Scaled(rect.width, factor), Scaled(rect.height, factor));
      // Without the flag, a coordinate that comes to -1 would mean "leave as is".
      child->SetSize(Scaled(rect.x, factor), Scaled(rect.y, factor), size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
    }
    ScaleChildren(child, factor);
  }
}

}  // namespace
#endif

void ScaleLayoutForDisplay(wxWindow* window) {
#ifndef wxHAS_DPI_INDEPENDENT_PIXELS
  const double factor = window->GetDPIScaleFactor();
  if (factor != 1.0) ScaleChildren(window, factor);
  window->Bind(wxEVT_DPI_CHANGED, [window](wxDPIChangedEvent& event) {
    // The children already carry the old scale, so only the ratio applies: 96 to 144 gives 1.5.
    if (event.GetOldDPI().y > 0) ScaleChildren(window, double(event.GetNewDPI().y) / event.GetOldDPI().y);
    event.Skip();
  });
#else
  (void)window;
#endif
}
