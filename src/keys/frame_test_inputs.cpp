// Testing the inputs of a board: each key combination the window receives is looked up among
// the slots in use. And the marks of combinations that more than one input sends.
#include <algorithm>
#include <utility>

#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/layout_tables.h"
#include "keys/frame_capture_state.h"
#include "keys/key_tables.h"
#include "keys/key_use.h"
#include "model/frame_image_state.h"
#include "model/status_texts.h"

using namespace rvx51;

namespace {

// The highlight of a test input's key buttons, readable whatever the theme (contrast 6.4:1)
// and unlike the pink of an armed button.
const wxColour kTestHighlight(0, 110, 50);
const wxColour kTestHighlightText(255, 255, 255);

// The text of a shared combination's key button, at least 4.5:1 against the theme's button:
// dark red on a light theme's buttons, orange where the theme's button text is light (dark buttons).
const wxColour& SharedKeyText() {
  static const bool darkButtons = wxButton::GetClassDefaultAttributes().colFg.GetLuminance() > 0.5;
  static const wxColour onLight(170, 40, 0), onDark(255, 170, 60);
  return darkButtons ? onDark : onLight;
}

}  // namespace

void HID_TestFrm::AddTestInputsButton() {
  const layout::Place& place = layout::kTestInputsToggle;
  TestInputsButton =
      new wxToggleButton(this, ID_TESTINPUTS, wxGetTranslation(wxT("Test inputs")), wxPoint(place.x, place.y),
                         wxSize(place.width, place.height), 0, wxDefaultValidator, wxT("TestInputs"));
  TestInputsButton->SetToolTip(wxGetTranslation(wxT("Press the board's inputs to see which input sends each key")));
}

// The toggle button and the Board menu's check item: both carry their new state.
void HID_TestFrm::TestInputsClicked(wxCommandEvent& event) { SetTesting(event.IsChecked()); }

void HID_TestFrm::SetTesting(bool on) {
  if (TestInputsButton->GetValue() != on) TestInputsButton->SetValue(on);
  if (wxMenuBar* bar = GetMenuBar(); bar != nullptr && bar->IsChecked(ID_TESTINPUTS) != on)
    bar->Check(ID_TESTINPUTS, on);
  if (on == TestingInputs) return;
  TestingInputs = on;
  TestKeyHeld.Clear();
  if (on) {
    Disarm();
    SetStatus(status::kTestStarted);
    return;
  }
  const std::vector<int> highlighted = std::exchange(TestMatches, {});
  for (int slot : highlighted) ShowKeyLook(slot);
  SetStatus(status::kTestEnded);
}

void HID_TestFrm::TestInput(Byte modifier, int virtualKey, const wxString& keyText) {
  const Byte usageId = UsageIdOfVirtualKey(virtualKey);
  // A key the board cannot send (the Windows keys among them) is no test input.
  if (usageId == 0) return;
  const std::vector<int> previous = std::exchange(TestMatches, SlotsSending(TheImage, Combination(modifier, usageId)));
  for (int slot : previous) ShowKeyLook(slot);
  for (int slot : TestMatches) ShowKeyLook(slot);
  if (!TestMatches.empty()) Notebook1->SetSelection(layout::PageOfSlot(TestMatches.front()));
  SetStatus(TestStatusText(TheImage, TestMatches, keyText));
}

// A key button of a shared combination gets its own text colour, and its column's tooltip (the
// same for all 16 rows; page 2 has none) a line naming the other inputs that send it.
void HID_TestFrm::ShowSharedKeys() {
  const std::vector<SharedCombination> shared = SharedCombinations(TheImage);
  for (int slot = 0; slot < kKeySlots; ++slot) {
    const wxString line = wxString::FromUTF8(AlsoSentByLine(shared, slot));
    const char* columnTooltip = layout::kKeyColumnTooltip[SlotColumn(slot) - 1];
    wxString tooltip = columnTooltip != nullptr ? wxGetTranslation(wxString(columnTooltip)) : wxString();
    if (!line.empty()) tooltip += (tooltip.empty() ? "" : "\n") + line;
    wxButton* button = KeyButtonOfSlot(slot);
    if (button->GetToolTipText() != tooltip) {
      if (tooltip.empty())
        button->UnsetToolTip();
      else
        button->SetToolTip(tooltip);
    }
    SharedKey[slot] = !line.empty();
    ShowKeyLook(slot);
  }
}

void HID_TestFrm::ShowKeyLook(int slot) {
  wxButton* button = KeyButtonOfSlot(slot);
  bool changed = false;
  if (KeyButtonArmed(slot)) {
    changed = SetOwnForeground(button, kTextOnFixedBackground);
  } else if (std::find(TestMatches.begin(), TestMatches.end(), slot) != TestMatches.end()) {
    changed = SetOwnColours(button, kTestHighlight, kTestHighlightText);
  } else {
    changed = SetOwnColours(button, wxNullColour, SharedKey[slot] ? SharedKeyText() : wxNullColour);
  }
  if (changed) button->Refresh();
}
