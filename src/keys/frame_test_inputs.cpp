// Testing the inputs of a board, or of every board read: each key combination the window
// receives is looked up among the slots in use, and ticked off. And the marks of combinations
// that more than one input sends.
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "device/cockpit_read.h"
#include "device/frame_board_session_state.h"
#include "files/board_record.h"
#include "frame/HID-TestFrm.h"
#include "frame/control_show.h"
#include "frame/gtk_style.h"
#include "frame/layout_tables.h"
#include "keys/frame_key_capture_state.h"
#include "keys/key_use.h"
#include "model/frame_config_image_state.h"
#include "model/key_tables.h"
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
    // What the boards send is what they hold: each test starts from a fresh read and a clean list.
    Checklist = {};
    if (BoardCount() == 0) {
      Checklist.Start(BoardsRead);
      SetStatus(status::kTestStarted);
      return;
    }
    CheckAllBoards([this](const Result& read, bool cancelled) {
      Checklist.Start(BoardsRead);
      if (!cancelled && TestingInputs) SetStatus(wxString(status::kTestStarted) + " (" + read.text + ")");
    });
    return;
  }
  const std::vector<int> highlighted = std::exchange(TestMatches, {});
  for (int slot : highlighted) ShowKeyLook(slot);
  // The ticks show while testing; Tested inputs still counts them after.
  for (int slot = 0; slot < kKeySlots; ++slot) ShowKeyLook(slot);
  SetStatus(status::kTestEnded);
  // Boards read meanwhile would have changed the checklist's cockpit under it.
  AskQuietRound();
}

// Every board side by side on the workers; the pages stay open meanwhile.
void HID_TestFrm::CheckAllBoards(const std::function<void(const Result&, bool cancelled)>& then) {
  WhenBoardsFree([this, then] {
    auto done = std::make_shared<std::atomic<int>>(0);
    const int boards = BoardCount();
    StartTransfer<CockpitRead>(
        [done, boards] {
          return wxString::Format("%s%d%s%d", status::kReadingBoards, done->load(), status::kOf, boards);
        },
        status::kCheckCancelled, [done](TransferToken&) { return ReadCockpit(Boards(), kWindowLockWait, done.get()); },
        [this, then](CockpitRead& read, bool cancelled) {
          if (!cancelled) {
            BoardsRead = std::move(read.cockpit);
            BoardsReadEntries = std::move(read.entries);
            ShowSharedKeys();
          }
          then(read.result, cancelled);
        });
  });
}

void HID_TestFrm::CheckAllBoardsClick(wxCommandEvent&) {
  if (Transfers->Running()) return;
  CheckAllBoards([this](const Result& read, bool cancelled) {
    if (!cancelled) SetStatus(wxString::FromUTF8(read.text));
  });
}

void HID_TestFrm::TestedInputsClick(wxCommandEvent&) {
  SetStatus(BoardsRead.empty() ? wxString(status::kNoDevice) : wxString::FromUTF8(Checklist.Text(BoardsRead)));
}

// By the list entry while the list still names it so, else by the name: boards come and go.
int HID_TestFrm::PagesBoard() const {
  const int entry = Boards().SelectedEntry();
  if (entry < 0) return -1;
  const std::string name = wxString(Boards().EntryTexts()[static_cast<std::size_t>(entry)]).utf8_string();
  int byName = -1;
  for (std::size_t board = 0; board < BoardsRead.size(); ++board) {
    if (BoardsRead[board].name != name) continue;
    if (BoardsReadEntries[board] == entry) return static_cast<int>(board);
    if (byName < 0) byName = static_cast<int>(board);
  }
  return byName;
}

int HID_TestFrm::OwnBoardRead() const {
  if (TheOrigin.IsNone()) return PagesBoard();
  const std::optional<std::string> record = TheOrigin.BoardRecord();
  const BoardSession& session = Boards();
  for (std::size_t board = 0; board < BoardsRead.size(); ++board) {
    const int entry = BoardsReadEntries[board];
    if (entry < 0 || entry >= session.ListedCount()) continue;
    const ListedBoard& listed = session.Members()[static_cast<std::size_t>(entry)];
    const bool same = TheOrigin.IsBoard()
                          ? listed.path == TheOrigin.Source().path && listed.serial == TheOrigin.Source().serial
                          : record && BoardRecordOf(listed.serial) == record;
    if (same) return static_cast<int>(board);
  }
  return -1;
}

void HID_TestFrm::NoteBoardHolds(const ConfigImage& image) {
  const int board = PagesBoard();
  if (board < 0) return;
  BoardsRead[static_cast<std::size_t>(board)].image = image;
  ShowSharedKeys();
}

void HID_TestFrm::TestInput(Byte modifier, Byte usageId, const wxString& keyText) {
  // A key the board cannot send (the Windows keys among them) is no test input.
  if (usageId == 0) return;
  const KeyCombination combination = Combination(modifier, usageId);
  if (BoardsRead.empty()) {
    // No board read: the pages are all there is to test against.
    const std::vector<int> previous = std::exchange(TestMatches, SlotsSending(TheImage, combination, GuiBit::Ignored));
    for (int slot : previous) ShowKeyLook(slot);
    for (int slot : TestMatches) ShowKeyLook(slot);
    if (!TestMatches.empty()) Notebook1->SetSelection(layout::PageOfSlot(TestMatches.front()));
    SetStatus(wxString::FromUTF8(TestStatusText(TheImage, TestMatches, keyText.utf8_string(), TheNames)));
    return;
  }
  // The selected board sends what it holds, which the pages may not show yet.
  const std::vector<CockpitSlot> senders = CockpitSenders(BoardsRead, combination, GuiBit::Ignored);
  Checklist.Tick(senders);
  const int pagesBoard = PagesBoard();
  std::vector<int> matches;
  for (const CockpitSlot& sender : senders)
    if (sender.board == pagesBoard) matches.push_back(sender.slot);
  const std::vector<int> previous = std::exchange(TestMatches, matches);
  for (int slot : previous) ShowKeyLook(slot);
  for (int slot : TestMatches) ShowKeyLook(slot);
  if (!TestMatches.empty()) Notebook1->SetSelection(layout::PageOfSlot(TestMatches.front()));
  const bool pagesNotStored = pagesBoard >= 0 && !(BoardsRead[static_cast<std::size_t>(pagesBoard)].image == TheImage);
  SetStatus(wxString::FromUTF8(CockpitTestText(NamedBoardsRead(), senders, keyText.utf8_string(), pagesNotStored)));
}

// The pages name the inputs of the board they were read from: while they show that board, its
// inputs go by the pages' names, typed since or not, rather than those kept for it on this PC.
Cockpit HID_TestFrm::NamedBoardsRead() const {
  Cockpit named = BoardsRead;
  const int pagesBoard = PagesBoard();
  const std::optional<BoardRef> selected = Boards().SelectedBoard();
  if (pagesBoard >= 0 && selected && TheOrigin.IsBoard() && !TheOrigin.ReadFromOtherBoardThan(*selected))
    named[static_cast<std::size_t>(pagesBoard)].names = TheNames;
  return named;
}

// A key button of a shared combination gets its own text colour, and its column's tooltip (the
// same for all 16 rows; page 2 has none) a line naming the other inputs that send it. A named
// input's button says first whose it is; a key text too long for its button comes first, whole.
void HID_TestFrm::ShowSharedKeys() {
  const int pagesBoard = OwnBoardRead();
  const bool ownBoardUnknown = pagesBoard < 0 && TheOrigin.IsFile() && !BoardsRead.empty();
  // Every key button has the theme's font, which the toolkit works out anew on each GetFont().
  const wxFont keyFont = KeyButtonOfSlot(0)->GetFont();
  for (int slot = 0; slot < kKeySlots; ++slot) {
    std::string line = AlsoSentByLine(BoardsRead, pagesBoard, TheImage, slot, TheNames);
    if (ownBoardUnknown && !line.empty()) line += status::kOwnBoardUnknown;
    const char* columnTooltip = layout::kKeyColumnTooltip[SlotColumn(slot) - 1];
    const std::string column =
        columnTooltip != nullptr ? wxGetTranslation(wxString(columnTooltip)).utf8_string() : std::string();
    wxButton* button = KeyButtonOfSlot(slot);
    wxString tooltip = wxString::FromUTF8(KeyButtonTooltip(TheNames, slot, column, line));
    if (const wxString label = button->GetLabel(); !KeyTextFits(button, label, keyFont))
      tooltip = label.Mid(1) + (tooltip.empty() ? "" : "\n") + tooltip;
    if (button->GetToolTipText() != tooltip) {
      if (tooltip.empty())
        button->UnsetToolTip();
      else
        button->SetToolTip(tooltip);
    }
    SharedKey[slot] = !line.empty();
    ShowKeyLook(slot);
  }
  ShowNameTooltips();
}

bool HID_TestFrm::KeyTextFits(const wxButton* button, const wxString& text, const wxFont& font) {
  constexpr int kEdges = 6;  // the button's own edges beside its text
  int width = 0;
  button->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
  return width + kEdges <= button->GetSize().GetWidth();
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
  // A slot ticked off while testing gets its border on top of whatever colours it shows.
  ShowAsTested(button, TestingInputs && Checklist.Ticked(PagesBoard(), slot));
  if (changed) button->Refresh();
}
