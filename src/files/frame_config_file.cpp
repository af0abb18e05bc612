// "Save" and "Load": the image to and from a configuration file.
#include <wx/filename.h>
#include <wx/log.h>

#include "device/frame_board_session_state.h"
#include "files/assignment_sheet.h"
#include "files/config_file.h"
#include "files/config_sets.h"
#include "files/frame_file_dialogs.h"
#include "files/utf8_path.h"
#include "frame/HID-TestFrm.h"
#include "frame/layout_tables.h"
#include "frame/user_answers.h"
#include "model/frame_config_image_state.h"
#include "model/status_texts.h"

using namespace rvx51;

FileDialogAnswer& ShowFileDialog() {
  static FileDialogAnswer answer = [](wxFileDialog& dialog) -> std::optional<wxString> {
    if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
    return dialog.GetPath();
  };
  return answer;
}

void HID_TestFrm::UseFolder(const wxString& folder) {
  OpenFileDialog().SetDirectory(folder);
  SaveFileDialog().SetDirectory(folder);
}

std::optional<wxFileName> NameWithExtension(wxWindow* parent, const wxString& path, const char* extension,
                                            const wxString& title) {
  wxFileName file(path);
  if (file.HasExt()) return file;
  file.SetExt(extension);
  if (file.Exists() && !AskToReplace(parent, file.GetFullName(), title)) return std::nullopt;
  return file;
}

namespace {

// What a load or a save did, with the reason when it failed. A file's text quoted in the reason
// may be cut inside a character: its bytes are shown rather than the line lost.
wxString ResultText(const Result& result) {
  const std::string text = TextWithDetail(result);
  return wxString(text.c_str(), wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL), text.size());
}

}  // namespace

void HID_TestFrm::WxButton6Click(wxCommandEvent&) { SaveConfiguration(); }

bool HID_TestFrm::SaveConfiguration() {
  if (BlockedByRejectedField(status::kNotSaved)) return false;
  SaveFileDialog().SetFilename(wxString::FromUTF8(OfferedFileName(TheOrigin)));
  const auto path = ShowFileDialog()(SaveFileDialog());
  if (path) UseFolder(wxFileName(*path).GetPath());
  const auto file = path ? NameWithExtension(this, *path, "xml", SaveFileDialog().GetMessage()) : std::nullopt;
  if (!file) {
    SetStatus(status::kSaveAborted);
    return false;
  }
  const Result saved =
      SaveConfigFile(PathFromUtf8(file->GetFullPath().utf8_string()), TheImage, TheNames, TheOrigin.BoardRecord());
  SetStatus(ResultText(saved));
  if (!saved.ok) return false;
  KeepImage(file->GetFullName());
  return true;
}

void HID_TestFrm::WxButton2Click(wxCommandEvent&) {
  Disarm();
  // Undo brings changes back after a Load, but nothing would say so.
  if (!ImageKept() && !AskBeforeReplacingChanges(this, wxGetTranslation("Load"))) {
    SetStatus(status::kLoadAborted);
    return;
  }
  const auto path = ShowFileDialog()(OpenFileDialog());
  if (!path) {
    SetStatus(status::kLoadAborted);
    return;
  }
  const wxFileName file(*path);
  UseFolder(file.GetPath());
  Result loaded;
  LoadDetails details;
  {
    wxLogNull quiet;  // the status bar says it all; no dialog from the XML parser
    loaded = LoadConfigFile(PathFromUtf8(path->utf8_string()), TheImage, &details);
  }
  if (loaded.ok) {
    // A file that names no input keeps the pages' names; one that names any replaces them all.
    if (details.names) TheNames = *details.names;
    // The origin first: the pages' own board is left out of the keys other boards send.
    TheOrigin = PagesOrigin::File(path->utf8_string(), file.GetFullName().utf8_string(), details.board,
                                  details.names ? nullptr : &TheOrigin);
    UpdateButtons();
    RecordReadStep(step::kLoad);
    // A board's file of a set is shown as the board of the set it is: "PEDESTAL (C172)".
    const std::optional<std::string> ofSet = SetBoardOfFile(PathFromUtf8(path->utf8_string()));
    // The names the pages keep from before are in no file yet: they still count as changes.
    KeepImage(ofSet ? wxString::FromUTF8(*ofSet) : file.GetFullName(), details.names.value_or(NamedInputs{}));
  }
  // What became of the file's names follows the load's own text.
  SetStatus(ResultText(loaded) + wxString::FromUTF8(NameNotesText(details)));
}

// The assignments of the image on the pages as the sheet rvx51-cli show --format=html makes.
void HID_TestFrm::ExportAssignmentsClick(wxCommandEvent&) {
  Disarm();
  const wxString source = wxString::FromUTF8(Kept.Source());
  wxString name = source.empty() ? wxString("rvx51") : wxFileName(source).GetName();
  name.Replace("/", "_");
  wxFileDialog dialog(this, wxGetTranslation("Export assignments"), SaveFileDialog().GetDirectory(),
                      name + "-assignments.html", wxT("*.html"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  const auto path = ShowFileDialog()(dialog);
  const auto file = path ? NameWithExtension(this, *path, "html", dialog.GetMessage()) : std::nullopt;
  if (!file) return;
  const std::string board = source.empty() ? std::string("rvx51") : source.utf8_string();
  SetStatus(
      ResultText(ExportAssignments(PathFromUtf8(file->GetFullPath().utf8_string()), {{board, TheImage, TheNames}})));
}
