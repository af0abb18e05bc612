#include "frame/user_answers.h"

MessageAnswer& ShowMessageDialog() {
  static MessageAnswer answer = [](wxMessageDialog& dialog) { return dialog.ShowModal(); };
  return answer;
}

PopupAnswer& ShowPopupMenu() {
  static PopupAnswer answer = [](wxWindow& window, wxMenu& menu) { return window.GetPopupMenuSelectionFromUser(menu); };
  return answer;
}

namespace {

wxString ChangesNotKept() {
  return wxGetTranslation("The pages hold changes that are not stored on a board or saved to a file.");
}

}  // namespace

int AskBeforeClose(wxWindow* parent) {
  wxMessageDialog dialog(parent, ChangesNotKept(), wxGetTranslation("RVX51 Configuration Utility"),
                         wxYES_NO | wxCANCEL | wxICON_WARNING);
  dialog.SetYesNoCancelLabels(wxGetTranslation(wxString::FromUTF8("Save\u2026")),
                              wxGetTranslation("Close without saving"), wxGetTranslation("Cancel"));
  const int answer = ShowMessageDialog()(dialog);
  return answer == wxID_YES || answer == wxID_NO ? answer : wxID_CANCEL;
}

bool AskToReplace(wxWindow* parent, const wxString& name, const wxString& title) {
  wxMessageDialog dialog(
      parent,
      wxString::Format(wxGetTranslation("A file named \"%s\" already exists. Do you want to replace it?"), name), title,
      wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoLabels(wxGetTranslation("Replace"), wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

bool AskBeforeStore(wxWindow* parent, const wxString& question) {
  wxMessageDialog dialog(parent, question, wxGetTranslation("Store configuration"),
                         wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoLabels(wxGetTranslation("Store"), wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

int AskBeforeStoreOverChange(wxWindow* parent, const wxString& question) {
  wxMessageDialog dialog(parent, question, wxGetTranslation("Store configuration"),
                         wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoCancelLabels(wxGetTranslation("Store"), wxGetTranslation("Fetch"), wxGetTranslation("Cancel"));
  const int answer = ShowMessageDialog()(dialog);
  return answer == wxID_YES || answer == wxID_NO ? answer : wxID_CANCEL;
}

bool AskBeforeReplacingChanges(wxWindow* parent, const wxString& action) {
  wxMessageDialog dialog(parent, ChangesNotKept(), wxGetTranslation("RVX51 Configuration Utility"),
                         wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoLabels(action, wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}
