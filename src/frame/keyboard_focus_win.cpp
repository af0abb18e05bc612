// Windows walks with Tab only the controls of a dialog-like parent, which the frame is not, and
// hides focus marks until the keyboard has moved the focus. A check box marks its focus around
// its text, so one without a text (every check box of the channel and switch grids) shows none.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

#include "frame/keyboard_focus.h"
#include "frame/reading_order.h"

bool MoveFocusByTab(wxWindow* frame, const wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown()) return false;
  wxWindow* focus = wxWindow::FindFocus();
  if (focus == nullptr || focus->GetParent() != frame || wxDynamicCast(focus, wxBookCtrlBase) != nullptr) return false;
  std::vector<wxWindow*> strip;
  wxBookCtrlBase* book = nullptr;
  for (wxWindow* child : ControlsAsRead(frame)) {
    if (auto* b = wxDynamicCast(child, wxBookCtrlBase)) book = b;
    if (child->CanAcceptFocus()) strip.push_back(child);
  }
  const auto at = std::find(strip.begin(), strip.end(), focus);
  if (at == strip.end()) return false;
  const bool forward = !event.ShiftDown();
  wxWindow* next = nullptr;
  if (forward)
    next = at + 1 != strip.end() ? *(at + 1) : strip.front();
  else
    next = at != strip.begin() ? *(at - 1) : strip.back();
  // Past the strip, into the page shown: its first control.
  if (next == book && forward && book->GetCurrentPage() != nullptr)
    book->GetCurrentPage()->SetFocus();
  else
    next->SetFocus();
  return true;
}

namespace {

// A frame of the highlight colour around the whole control: drawn over the control's own
// painting, and drawn alike however often, since a click or Space repaints the box alone.
void DrawFocusFrame(HWND box) {
  if (::GetFocus() != box) return;
  RECT area;
  ::GetClientRect(box, &area);
  if (HDC dc = ::GetDC(box)) {
    ::FrameRect(dc, &area, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::ReleaseDC(box, dc);
  }
}

LRESULT CALLBACK MarkFocusOfTextlessCheckBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR) {
  const LRESULT result = ::DefSubclassProc(box, message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: ::InvalidateRect(box, nullptr, TRUE); break;
    case WM_PAINT:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONUP: DrawFocusFrame(box); break;
    case WM_NCDESTROY: ::RemoveWindowSubclass(box, MarkFocusOfTextlessCheckBox, 0); break;
    default: break;
  }
  return result;
}

void MarkFocusOfTextlessCheckBoxes(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* box = wxDynamicCast(child, wxCheckBox); box != nullptr && box->GetLabel().empty())
      ::SetWindowSubclass(static_cast<HWND>(box->GetHandle()), MarkFocusOfTextlessCheckBox, 0, 0);
    MarkFocusOfTextlessCheckBoxes(child);
  }
}

}  // namespace

void ShowFocusMarks(wxWindow* frame) {
  ::SendMessageW(static_cast<HWND>(frame->GetHandle()), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  MarkFocusOfTextlessCheckBoxes(frame);
}
