#include "frame/display_scale.h"

#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>

// Where pixels follow the display already (GTK), nothing is scaled here.
#ifndef wxHAS_DPI_INDEPENDENT_PIXELS
#include <windows.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "frame/layout_tables.h"

namespace {

// The pixels between a selection field's left edge and its text (the focus mark and a gap), as
// the system draws it; on the right the text may reach the focus mark.
constexpr int kTextInset = 2;
// A list's box is its selection field and these pixels of edges, on Windows and under Wine.
constexpr int kBoxEdges = 6;

int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

// A drop-down list is as tall as its row, and its selection field as tall as the box less its
// edges, where Wine draws the text at the field's top (Windows in its middle): the system draws
// the box, and the text is drawn again, in the middle of the field. Each item is whole in the
// field: where the display's DPI rounds the font wider than the arrow leaves room for, the font
// is made just small enough.
void FitChoice(wxChoice* choice) {
  wxFont font = choice->GetFont();
  auto widest = [&] {
    int width = 0;
    for (unsigned item = 0; item < choice->GetCount(); ++item)
      width = std::max(width, choice->GetTextExtent(choice->GetString(item)).x);
    return width;
  };
  const double smallest = font.GetFractionalPointSize() - 1.5;
  while (widest() + kTextInset + 1 > SelectionField(choice).width && font.GetFractionalPointSize() > smallest) {
    font.SetFractionalPointSize(font.GetFractionalPointSize() - 0.25);
    choice->SetFont(font);
  }
  // wxWidgets sizes the field from edges it measures while the box is still being laid out,
  // which at 96 DPI under Wine left the box a few pixels off the row: the field is set after it.
  const wxRect rect = choice->GetRect();
  const int wanted = choice->FromDIP(rvx51::layout::kControlHeight);
  choice->SetSize(rect.x, rect.y, rect.width, wanted);
  ::SendMessage(static_cast<HWND>(choice->GetHandle()), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted - kBoxEdges);
}

void DrawSelectionInTheMiddle(wxChoice* choice) {
  choice->Bind(wxEVT_PAINT, [choice](wxPaintEvent&) {
    wxPaintDC dc(choice);
    choice->MSWDefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WXWPARAM>(dc.GetHDC()), PRF_CLIENT);
    // The field's inside in the colour the system gave it (highlighted while the list has the
    // keyboard), the text again in its middle, and the focus mark the filling covered.
    const wxRect inside = SelectionField(choice).Deflate(1);
    if (inside.width < 3 || inside.height < 3) return;
    wxColour background;
    dc.GetPixel(inside.GetRight() - 1, inside.y + 1, &background);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(inside);
    const bool highlighted = background == wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    if (wxWindow::FindFocus() == choice) wxRendererNative::Get().DrawFocusRect(choice, dc, inside);
    const wxString text = choice->GetStringSelection();
    if (text.empty()) return;
    dc.SetTextForeground(wxSystemSettings::GetColour(highlighted           ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                     : choice->IsEnabled() ? wxSYS_COLOUR_WINDOWTEXT
                                                                           : wxSYS_COLOUR_GRAYTEXT));
    dc.SetFont(choice->GetFont());
    dc.SetClippingRegion(inside);
    const int left = kTextInset - 1;
    dc.DrawLabel(text, wxRect(inside.x + left, inside.y, inside.width - left, inside.height),
                 wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  });
}

void FitChoicesToRows(wxWindow* parent, bool first) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* choice = dynamic_cast<wxChoice*>(child)) {
      FitChoice(choice);
      if (first) DrawSelectionInTheMiddle(choice);
    }
    if (!child->IsTopLevel()) FitChoicesToRows(child, first);
  }
}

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

void FitChoiceToItems(wxChoice* choice) { FitChoice(choice); }

wxRect SelectionField(const wxChoice* choice) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!::GetComboBoxInfo(static_cast<HWND>(choice->GetHandle()), &info)) return {};
  return {info.rcItem.left, info.rcItem.top, info.rcItem.right - info.rcItem.left,
          info.rcItem.bottom - info.rcItem.top};
}
#else
void FitChoiceToItems(wxChoice*) {}
wxRect SelectionField(const wxChoice*) { return {}; }
#endif

void ScaleLayoutForDisplay(wxWindow* window) {
#ifndef wxHAS_DPI_INDEPENDENT_PIXELS
  const double factor = window->GetDPIScaleFactor();
  if (factor != 1.0) ScaleChildren(window, factor);
  FitChoicesToRows(window, true);
  window->Bind(wxEVT_DPI_CHANGED, [window](wxDPIChangedEvent& event) {
    if (event.GetOldDPI().y > 0) ScaleChildren(window, double(event.GetNewDPI().y) / event.GetOldDPI().y);
    FitChoicesToRows(window, false);
    event.Skip();
  });
#else
  (void)window;
#endif
}
