#include "frame/display_scale.h"

#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <cmath>

// Where pixels follow the display already (GTK), nothing is scaled here.
#ifndef wxHAS_DPI_INDEPENDENT_PIXELS
#include <windows.h>
#include <wx/choice.h>

#include "frame/layout_tables.h"

namespace {

int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

// Windows makes a drop-down list as tall as its font, whatever height it is given: at a high
// DPI its text then sits at the top of the row. Its selection field is made as tall as the
// layout's row, less its edges, and Windows centres the text in it.
void FitChoicesToRows(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* choice = dynamic_cast<wxChoice*>(child)) {
      const HWND box = static_cast<HWND>(choice->GetHandle());
      const LRESULT field = ::SendMessage(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
      RECT rect{};
      ::GetWindowRect(box, &rect);
      const int edges = (rect.bottom - rect.top) - static_cast<int>(field);
      const int wanted = choice->FromDIP(rvx51::layout::kControlHeight) - edges;
      if (field > 0 && wanted > field) ::SendMessage(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
    }
    if (!child->IsTopLevel()) FitChoicesToRows(child);
  }
}

// A notebook places its pages itself, and the status bar is the frame's to place.
void ScaleChildren(wxWindow* parent, double factor) {
  const bool pages = dynamic_cast<const wxBookCtrlBase*>(parent) != nullptr;
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || dynamic_cast<const wxStatusBar*>(child) != nullptr) continue;
    if (!pages) {
      const wxRect rect = child->GetRect();
      const wxSize size = dynamic_cast<const wxStaticText*>(child) != nullptr
                              ? rect.GetSize()
                              : wxSize(Scaled(rect.width, factor), Scaled(rect.height, factor));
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
  FitChoicesToRows(window);
  window->Bind(wxEVT_DPI_CHANGED, [window](wxDPIChangedEvent& event) {
    if (event.GetOldDPI().y > 0) ScaleChildren(window, double(event.GetNewDPI().y) / event.GetOldDPI().y);
    FitChoicesToRows(window);
    event.Skip();
  });
#else
  (void)window;
#endif
}
