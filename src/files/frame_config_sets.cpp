// The Cockpit menu's sets that need no board: a set's sheet.
#include <wx/filename.h>
#include <wx/utils.h>

#include "files/config_sets.h"
#include "files/frame_file_dialogs.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "frame/HID-TestFrm.h"
#include "frame/user_answers.h"
#include "model/status_texts.h"

using namespace rvx51;

namespace {

// The set the person picks among `sets`; nothing when the person cancels.
std::optional<SetPlace> ChooseSet(wxWindow* frame, const std::vector<SavedSet>& sets, const wxString& title) {
  wxArrayString names;
  for (const SavedSet& set : sets) {
    names.Add(wxString::FromUTF8(set.place.name + "  (" + std::to_string(set.boards.size()) +
                                 (set.boards.size() == 1 ? " board, saved " : " boards, saved ") +
                                 SavedTimeText(set.saved) + ")"));
  }
  wxSingleChoiceDialog dialog(frame, wxGetTranslation("Set:"), title, names);
  const int chosen = ShowChoiceDialog()(dialog);
  if (chosen < 0 || chosen >= static_cast<int>(sets.size())) return std::nullopt;
  return sets[static_cast<std::size_t>(chosen)].place;
}

}  // namespace

// The sheet of every board of a set, as rvx51-cli set sheet makes it, offered to the browser.
void HID_TestFrm::ExportSetSheetClick(wxCommandEvent&) {
  Disarm();
  const wxString title = wxGetTranslation("Export set sheet");
  std::vector<SavedSet> sets;
  if (const std::optional<std::string> folder = SetsFolder()) ListSets(PathFromUtf8(*folder), sets);
  if (sets.empty()) {
    SetStatus(wxGetTranslation("No set saved yet"));
    return;
  }
  const std::optional<SetPlace> set = ChooseSet(this, sets, title);
  if (!set) return;
  std::vector<SheetBoard> boards;
  std::vector<std::string> strange;
  if (const Result made = SetSheetBoards(*set, boards, strange); !made.ok) {
    SetStatus(wxString::FromUTF8(std::string(status::kAssignmentsNotExported) + ": " + made.detail));
    return;
  }
  wxString name = wxString::FromUTF8(set->name);
  name.Replace("/", "_");
  wxFileDialog dialog(this, title, SaveFileDialog().GetDirectory(), name + "-assignments.html", wxT("*.html"),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  const auto path = ShowFileDialog()(dialog);
  const auto file = path ? NameWithExtension(this, *path, "html", title) : std::nullopt;
  if (!file) return;
  const Result exported = ExportAssignments(PathFromUtf8(file->GetFullPath().utf8_string()), boards, set->name);
  SetStatus(wxString::FromUTF8(TextWithDetail(exported)));
  if (exported.ok && AskToOpenSheet(this, file->GetFullPath()))
    wxLaunchDefaultBrowser(wxFileName::FileNameToURL(*file));
}
