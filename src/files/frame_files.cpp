// "Save" and "Load": the image to and from a configuration file.
#include <wx/log.h>

#include "device/frame_device_state.h"
#include "files/config_file.h"
#include "files/file_dialogs.h"
#include "frame/HID-TestFrm.h"
#include "frame/status_texts.h"
#include "model/image_state.h"

using namespace rvx51;

FileDialogAnswer& ShowFileDialog() {
  static FileDialogAnswer answer = [](wxFileDialog& dialog) -> std::optional<wxString> {
    if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
    return dialog.GetPath();
  };
  return answer;
}

void HID_TestFrm::WxButton6Click(wxCommandEvent&) {
  if (BlockedByRejectedField()) return;
  WxSaveFileDialog1->SetFilename(SerialText());
  const auto path = ShowFileDialog()(*WxSaveFileDialog1);
  if (!path) {
    SetStatus(status::kSaveAborted);
    return;
  }
  SetStatus(StatusText(SaveConfigFile(path->utf8_string(), TheImage)));
}

void HID_TestFrm::WxButton2Click(wxCommandEvent&) {
  const auto path = ShowFileDialog()(*WxOpenFileDialog1);
  if (!path) {
    SetStatus(status::kLoadAborted);
    return;
  }
  LoadStatus result;
  {
    wxLogNull quiet;  // the status bar says it all; no dialog from the XML parser
    result = LoadConfigFile(path->utf8_string(), TheImage);
  }
  if (result == LoadStatus::Loaded) UpdateButtons();
  SetStatus(StatusText(result));
}
