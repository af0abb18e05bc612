// Windows walks with Tab only the controls of a dialog-like parent, which the frame is not, and
// hides focus marks until the keyboard has moved the focus.
#include <windows.h>
#include <wx/bookctrl.h>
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

void ShowFocusMarks(wxWindow* frame) {
  ::SendMessageW(static_cast<HWND>(frame->GetHandle()), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}
