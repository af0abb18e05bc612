/*
 * Lets a person pick a saved set in a dialog, and shortens long lists of lines for one. PickSet
 * needs a board attached and a set saved, else it puts the reason in the status; it then hands the
 * list from SavedSets to ChooseSetEntry and indexes that same list with the answer.
 */
#include "files/frame_set_choice.h"

#include <wx/choicdlg.h>

#include "device/frame_board_session_state.h"
#include "files/user_folders.h"
#include "files/utf8_path.h"
#include "frame/HID-TestFrm.h"
#include "frame/user_answers.h"

using namespace rvx51;

namespace {

// A dialog's list stays on the screen; the rest is counted.
constexpr std::size_t kShownLines = 30;

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

std::optional<int> ChooseSetEntry(wxWindow* frame, const std::vector<SavedSet>& sets, const wxString& title,
                                  const wxString& first) {
  wxArrayString names;
  if (!first.empty()) names.Add(first);
  for (const SavedSet& set : sets) {
    names.Add(Utf8(set.place.name + "  (" + std::to_string(set.boards.size()) +
                   (set.boards.size() == 1 ? " board, saved " : " boards, saved ") + SavedTimeText(set.saved) + ")"));
  }
  wxSingleChoiceDialog dialog(frame, wxGetTranslation("Set:"), title, names);
  const int chosen = ShowChoiceDialog()(dialog);
  // Anything outside the rows counts as cancelled, which keeps the callers' indexing inside sets.
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return std::nullopt;
  // An extra first entry shifts the rows by one: row 0 gives -1 and row 1 gives sets[0].
  return first.empty() ? chosen : chosen - 1;
}

std::vector<SavedSet> SavedSets() {
  std::vector<SavedSet> sets;
  if (const std::optional<std::string> folder = SetsFolder()) ListSets(PathFromUtf8(*folder), sets);
  return sets;
}

std::optional<SetPlace> PickSet(HID_TestFrm& frame, const wxString& title) {
  if (BoardCount() == 0) {
    frame.SetStatus(Boards().NoBoardText());
    return std::nullopt;
  }
  const std::vector<SavedSet> sets = SavedSets();
  if (sets.empty()) {
    frame.SetStatus(wxGetTranslation("No set saved yet"));
    return std::nullopt;
  }
  const std::optional<int> chosen = ChooseSetEntry(&frame, sets, title);
  if (!chosen) return std::nullopt;
  return sets[static_cast<std::size_t>(*chosen)].place;
}

wxString LinesText(const std::vector<std::string>& lines) {
  std::string text;
  // With 35 lines, 30 are shown and the tail counts 5 more; with exactly 30 there is no tail.
  for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i) text += (i > 0 ? "\n" : "") + lines[i];
  if (lines.size() > kShownLines) text += "\n\u2026 and " + std::to_string(lines.size() - kShownLines) + " more";
  return wxString::FromUTF8(text);
}
