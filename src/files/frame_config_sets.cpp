// The Cockpit menu's commands that leave the boards as they are: the cockpit saved as a set,
// compared with one, the sheet of a set or of every board attached. Boards are read on the
// workers, side by side.
#include <wx/filename.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "device/cockpit_read.h"
#include "device/cockpit_set.h"
#include "device/frame_board_session_state.h"
#include "files/config_sets.h"
#include "files/frame_file_dialogs.h"
#include "files/frame_set_choice.h"
#include "files/utf8_path.h"
#include "frame/HID-TestFrm.h"
#include "frame/user_answers.h"
#include "model/status_texts.h"

using namespace rvx51;

namespace {

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// The sheet of `boards` written where the person says, then offered to the browser.
void ExportSheet(HID_TestFrm& frame, const std::vector<SheetBoard>& boards, const std::string& heading,
                 const wxString& title) {
  wxString name = Utf8(heading);
  name.Replace("/", "_");
  wxFileDialog dialog(&frame, title, frame.SaveFileDialog().GetDirectory(), name + "-assignments.html", wxT("*.html"),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  const auto path = ShowFileDialog()(dialog);
  const auto file = path ? NameWithExtension(&frame, *path, "html", title) : std::nullopt;
  if (!file) return;
  const Result exported = ExportAssignments(PathFromUtf8(file->GetFullPath().utf8_string()), boards, heading);
  frame.SetStatus(Utf8(TextWithDetail(exported)));
  if (exported.ok && AskToOpenSheet(&frame, file->GetFullPath()))
    wxLaunchDefaultBrowser(wxFileName::FileNameToURL(*file));
}

}  // namespace

// The sheet of every board of a set, as rvx51-cli set sheet makes it, or of every board
// attached, read on the workers; offered to the browser.
void HID_TestFrm::ExportSetSheetClick(wxCommandEvent&) {
  if (Transfers->Running()) return;
  Disarm();
  const wxString title = wxGetTranslation("Export set sheet");
  const std::vector<SavedSet> sets = SavedSets();
  if (sets.empty() && BoardCount() == 0) {
    SetStatus(wxGetTranslation("No set saved yet"));
    return;
  }
  const wxString cockpit = BoardCount() > 0 ? wxGetTranslation("Every board attached") : wxString();
  const std::optional<int> chosen = ChooseSetEntry(this, sets, title, cockpit);
  if (!chosen) return;
  if (*chosen < 0) {
    StartTransfer<CockpitRead>(
        [] { return wxString(status::kReading) + wxGetTranslation("every board"); }, nullptr,
        [](TransferToken&) { return ReadCockpit(Boards(), kWindowLockWait); },
        [this, title](CockpitRead& read, bool) {
          if (read.cockpit.empty()) {
            SetStatus(Utf8(std::string(status::kAssignmentsNotExported) + ": " + read.result.text));
            return;
          }
          std::vector<SheetBoard> boards;
          for (CockpitBoard& board : read.cockpit) boards.push_back({board.name, board.image, board.names});
          ExportSheet(*this, boards, "Cockpit", title);
          if (!read.result.ok) SetStatus(GetStatusBar()->GetStatusText().Trim(false) + "; " + Utf8(read.result.text));
        });
    return;
  }
  const SetPlace& set = sets[static_cast<std::size_t>(*chosen)].place;
  std::vector<SheetBoard> boards;
  std::vector<std::string> strange;
  if (const Result made = SetSheetBoards(set, boards, strange); !made.ok) {
    SetStatus(Utf8(std::string(status::kAssignmentsNotExported) + ": " + made.detail));
    return;
  }
  ExportSheet(*this, boards, set.name, title);
}

// Every board attached read side by side into the set named, as rvx51-cli set save does.
void HID_TestFrm::SaveCockpitAsSetClick(wxCommandEvent&) {
  if (Transfers->Running()) return;
  Disarm();
  if (BoardCount() == 0) {
    SetStatus(Boards().NoBoardText());
    return;
  }
  const wxString title = wxGetTranslation("Save cockpit as set");
  wxTextEntryDialog dialog(this, wxGetTranslation("Name of the set (the aircraft, say \"C172\"):"), title);
  dialog.SetMaxLength(kMaxInputNameChars);
  if (ShowTextDialog()(dialog) != wxID_OK) return;
  std::string why;
  const std::optional<SetPlace> place = SetOfName(dialog.GetValue().utf8_string(), why);
  if (!place) {
    SetStatus(Utf8("Set not saved: " + why));
    return;
  }
  std::error_code error;
  const bool exists = std::filesystem::exists(place->folder, error);
  if (exists && !AskToReplaceSet(this, Utf8(place->name))) {
    SetStatus(Utf8("Set " + place->name + " not saved"));
    return;
  }
  StartTransfer<Result>(
      [] { return wxString(status::kReading) + wxGetTranslation("every board"); }, nullptr,
      [place = *place, exists](TransferToken&) { return SaveCockpitAsSet(Boards(), place, exists, kWindowLockWait); },
      [this](Result& saved, bool) { SetStatus(Utf8(TextWithDetail(saved))); });
}

// What storing a set would change, read on the workers and shown in diff's words.
void HID_TestFrm::CompareWithSetClick(wxCommandEvent&) {
  if (Transfers->Running()) return;
  Disarm();
  const wxString title = wxGetTranslation("Compare cockpit with set");
  const std::optional<SetPlace> set = PickSet(*this, title);
  if (!set) return;
  StartTransfer<SetPreview>(
      [] { return wxString(status::kReading) + wxGetTranslation("every board"); }, nullptr,
      [place = *set](TransferToken&) { return PreviewSetStore(Boards(), place, {}, kWindowLockWait); },
      [this, title, place = *set](SetPreview& preview, bool) {
        if (preview.check.failed) {
          SetStatus(Utf8("Set " + place.name + " cannot be compared"));
          ShowSetLines(this, title, GetStatusBar()->GetStatusText().Trim(false), LinesText(preview.check.lines));
          return;
        }
        const std::vector<std::string> lines = SetDifferenceLines(preview);
        if (lines.empty()) {
          SetStatus(Utf8("The cockpit holds the set " + place.name));
          return;
        }
        SetStatus(Utf8("Storing the set " + place.name + " would change " + std::to_string(lines.size()) +
                       (lines.size() == 1 ? " thing" : " things")));
        ShowSetLines(this, title, Utf8("What storing the set " + place.name + " would change:"), LinesText(lines));
      });
}
