// Undo and redo of the person's steps, and the title that says whether the pages hold changes.
#include "device/board_check.h"
#include "device/frame_board_session_state.h"
#include "frame/HID-TestFrm.h"
#include "frame/layout_tables.h"
#include "frame/process_state.h"
#include "model/frame_config_image_state.h"

using namespace rvx51;

// Called after each edit, whatever it changed: an edit that changed nothing is no step, and a
// field's text that is not taken changes the title all the same.
void HID_TestFrm::RecordStep(const std::string& name, int page, int run) {
  if (!InitFlag) return;  // the history starts with the first activation
  History.Record(TheImage, TheNames, TheOrigin, name, page, run);
  ShowEditState();
}

void HID_TestFrm::RecordReadStep(const std::string& name) {
  if (!InitFlag) return;
  History.Record(TheImage, TheNames, TheOrigin, name, layout::kNoPage, 0, &Kept);
  ShowEditState();
}

void HID_TestFrm::UndoClick(wxCommandEvent&) { ShowHistoryMove(true); }
void HID_TestFrm::RedoClick(wxCommandEvent&) { ShowHistoryMove(false); }

void HID_TestFrm::ShowHistoryMove(bool undo) {
  Disarm();
  const auto move = undo ? History.Undo(&Kept) : History.Redo(&Kept);
  if (!move) return;
  TheImage = move->image;
  TheOrigin = move->origin;
  TheNames = move->names;
  UpdateButtons();
  if (move->page != layout::kNoPage) Notebook1->SetSelection(move->page);
  ShowEditState();
}

void HID_TestFrm::KeepImage(const wxString& source) { KeepImage(source, TheNames); }

void HID_TestFrm::KeepImage(const wxString& source, const NamedInputs& names) {
  Kept.Keep(TheImage, names, source.utf8_string());
  ShowEditState();
}

bool HID_TestFrm::ImageKept() const { return Kept.IsKept(TheImage, TheNames) && RejectedFieldText() == nullptr; }

void HID_TestFrm::ShowEditState() {
  const wxString& changed = BoardChangedElsewhere();
  const std::string source = changed.empty() ? Kept.Source() : ChangedOnBoardSource(changed.utf8_string());
  const wxString title = wxString::FromUTF8(WindowTitle(source, ImageKept()));
  if (GetTitle() != title) SetTitle(title);
  ShowNamesHeading();
  ShowMenuState();
}
