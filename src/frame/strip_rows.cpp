/*
 * Wraps the controls above the notebook into further rows when the window is too narrow for them.
 * StripGroups collects the frame's children into groups ordered from left to right; WrapTopStrip
 * measures the strip they form and then places them in one pass. The positions found at the call
 * are taken as the layout's, so the controls must stand there beforehand.
 */
#include "frame/strip_rows.h"

#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

struct Group {
  wxRect rect;
  std::vector<wxWindow*> members;
};

std::vector<Group> StripGroups(wxWindow* frame, const wxWindow* below) {
  std::vector<Group> groups;
  std::vector<wxWindow*> loose;
  for (wxWindow* child : frame->GetChildren()) {
    if (child == below || child->IsTopLevel() || dynamic_cast<wxStatusBar*>(child) != nullptr ||
        dynamic_cast<wxMenuBar*>(child) != nullptr)
      continue;
    if (dynamic_cast<wxStaticBox*>(child) != nullptr)
      groups.push_back({child->GetRect(), {child}});
    else
      loose.push_back(child);
  }
  // The count is fixed before loose controls join the list, so a loose control is matched against
  // group boxes only and never against another loose one.
  const auto boxes = groups.size();
  for (wxWindow* child : loose) {
    const wxRect rect = child->GetRect();
    const wxPoint middle(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const auto box = std::find_if(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(boxes),
                                  [&](const Group& g) { return g.rect.Contains(middle); });
    if (box != groups.begin() + static_cast<std::ptrdiff_t>(boxes))
      box->members.push_back(child);
    else
      groups.push_back({rect, {child}});
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.rect.x < b.rect.x; });
  return groups;
}

}  // namespace

int WrapTopStrip(wxWindow* frame, wxWindow* below, int width) {
  const std::vector<Group> groups = StripGroups(frame, below);
  if (groups.empty()) return 0;
  const int gap = frame->FromDIP(10);
  const int limit = width - frame->FromDIP(4);
  const int left = groups.front().rect.x;
  int top = groups.front().rect.y;
  int bottom = groups.front().rect.GetBottom();
  for (const Group& g : groups) {
    top = std::min(top, g.rect.y);
    bottom = std::max(bottom, g.rect.GetBottom());
  }
  // A row below keeps each group's height within the strip, so that its buttons line up with
  // the buttons above them.
  const int pitch = bottom - top + 1 + frame->FromDIP(6);
  int row = 0;
  int end = left - gap;  // the right edge of the row so far, less the gap
  bool rowEmpty = true;
  int lowest = bottom;
  for (const Group& g : groups) {
    // Once a group has gone to a lower row, those after it follow, even if their own place would
    // fit.
    if (row == 0 && g.rect.GetRight() < limit) {
      end = g.rect.GetRight() + 1;
      rowEmpty = false;
      continue;
    }
    // With left 10, gap 10 and limit 500, a first group 300 wide ends at 310. A second at x 340,
    // 200 wide, would move to 320 and reach 520, so it wraps to x 10. For the first group x equals
    // `left`, so one that is too wide stays put and leaves no empty row.
    int x = end + gap;
    if (x + g.rect.width > limit && !rowEmpty) {
      ++row;
      x = left;
    }
    const wxPoint shift(x - g.rect.x, row * pitch);
    for (wxWindow* member : g.members) member->Move(member->GetPosition() + shift);
    end = x + g.rect.width;
    rowEmpty = false;
    lowest = std::max(lowest, g.rect.GetBottom() + shift.y);
  }
  // `lowest` starts at `bottom`, so this is 0 when nothing wrapped and the notebook stays where it
  // is.
  const int added = lowest - bottom;
  if (added > 0) below->Move(below->GetPosition() + wxPoint(0, added));
  return added;
}
