// "Save" and "Load": the image to and from a configuration file.
#include <wx/filename.h>
#include <wx/log.h>

#include "device/frame_device_state.h"
#include "files/assignment_sheet.h"
#include "files/config_file.h"
#include "files/frame_file_dialogs.h"
#include "frame/HID-TestFrm.h"
#include "frame/user_answers.h"
#include "model/frame_image_state.h"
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
  WxOpenFileDialog1->SetDirectory(folder);
  WxSaveFileDialog1->SetDirectory(folder);
}

void HID_TestFrm::WxButton6Click(wxCommandEvent&) { SaveConfiguration(); }

// The name as typed gets ".xml" when it has no extension, so that Load's filter shows the file;
// the dialog asked about replacing only the name as typed.
bool HID_TestFrm::SaveConfiguration() {
  if (BlockedByRejectedField(status::kNotSaved)) return false;
  WxSaveFileDialog1->SetFilename(SerialText());
  const auto path = ShowFileDialog()(*WxSaveFileDialog1);
  if (!path) {
    SetStatus(status::kSaveAborted);
    return false;
  }
  wxFileName file(*path);
  UseFolder(file.GetPath());
  if (!file.HasExt()) {
    file.SetExt("xml");
    if (file.Exists() && !AskToReplace(this, file.GetFullName())) {
      SetStatus(status::kSaveAborted);
      return false;
    }
  }
  const Result saved = SaveConfigFile(file.GetFullPath().utf8_string(), TheImage);
  SetStatus(saved.text);
  if (!saved.ok) return false;
  KeepImage(file.GetFullName());
  return true;
}

void HID_TestFrm::WxButton2Click(wxCommandEvent&) {
  Disarm();
  const auto path = ShowFileDialog()(*WxOpenFileDialog1);
  if (!path) {
    SetStatus(status::kLoadAborted);
    return;
  }
  const wxFileName file(*path);
  UseFolder(file.GetPath());
  Result loaded;
  {
    wxLogNull quiet;  // the status bar says it all; no dialog from the XML parser
    loaded = LoadConfigFile(path->utf8_string(), TheImage);
  }
  if (loaded.ok) {
    UpdateButtons();
    TheOrigin = PagesOrigin::File(path->utf8_string(), file.GetFullName().utf8_string());
    RecordStep(step::kLoad, -1);
    KeepImage(file.GetFullName());
  }
  SetStatus(loaded.text);
}

// The assignments of the image on the pages as the sheet rvx51-cli show --format=html makes.
void HID_TestFrm::ExportAssignmentsClick(wxCommandEvent&) {
  Disarm();
  const wxString source = wxString::FromUTF8(Kept.Source());
  wxString name = source.empty() ? wxString("rvx51") : wxFileName(source).GetName();
  name.Replace("/", "_");
  wxFileDialog dialog(this, wxGetTranslation("Export assignments"), WxSaveFileDialog1->GetDirectory(),
                      name + "-assignments.html", wxT("*.html"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  const auto path = ShowFileDialog()(dialog);
  if (!path) return;
  const std::string board = source.empty() ? std::string("rvx51") : source.utf8_string();
  SetStatus(ExportAssignments(path->utf8_string(), {{board, TheImage}}).text);
}
