/*
 * Works out the reading order of a window's focusable children from their positions on screen,
 * then chains the tab order to match. The children must already be laid out when it runs.
 */
#include "frame/reading_order.h"

#include <wx/window.h>

#include <algorithm>

#include "frame/layout_tables.h"

std::vector<wxWindow*> ControlsAsRead(const wxWindow* parent) {
  std::vector<wxWindow*> controls;
  for (wxWindow* child : parent->GetChildren())
    if (child->AcceptsFocus() && !child->IsTopLevel()) controls.push_back(child);
  const auto middle = [](const wxWindow* w) { return w->GetPosition().y + w->GetSize().y / 2; };
  std::stable_sort(controls.begin(), controls.end(),
                   [&](const wxWindow* a, const wxWindow* b) { return middle(a) < middle(b); });
  // Each row is measured from its topmost middle, so it can't creep downwards. With a pitch of 30,
  // middles 100, 112 and 118 give the row {100, 112}; 118 starts a new one, being 18 below the
  // first.
  for (auto row = controls.begin(); row != controls.end();) {
    const int top = middle(*row);
    const auto end = std::find_if(row, controls.end(), [&](const wxWindow* w) {
      return middle(w) - top > parent->FromDIP(rvx51::layout::kRowPitch) / 2;
    });
    std::stable_sort(row, end,
                     [](const wxWindow* a, const wxWindow* b) { return a->GetPosition().x < b->GetPosition().x; });
    row = end;
  }
  return controls;
}

void OrderTabsAsRead(wxWindow* page) {
  const std::vector<wxWindow*> controls = ControlsAsRead(page);
  for (std::size_t i = 1; i < controls.size(); ++i) controls[i]->MoveAfterInTabOrder(controls[i - 1]);
}
