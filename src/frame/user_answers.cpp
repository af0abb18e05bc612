/*
 * Asks the window's questions and turns each dialog's result into a plain answer. Every question
 * builds its dialog on the stack, words the buttons and passes it through ShowMessageDialog, which
 * holds the function that really shows it. Replacing that function therefore answers all of these
 * questions at once. An answer other than an expected one counts as the cautious choice: cancel,
 * or false.
 */
#include "frame/user_answers.h"

#include <wx/textdlg.h>

// Returns a reference to a function object made at the first call. Assigning to it replaces the
// answer for the rest of the process, so whoever swaps it must put the old one back. The popup,
// choice and text versions below work the same way, each with its own object.
MessageAnswer& ShowMessageDialog() {
  static MessageAnswer answer = [](wxMessageDialog& dialog) { return dialog.ShowModal(); };
  return answer;
}

PopupAnswer& ShowPopupMenu() {
  static PopupAnswer answer = [](wxWindow& window, wxMenu& menu) { return window.GetPopupMenuSelectionFromUser(menu); };
  return answer;
}

ChoiceAnswer& ShowChoiceDialog() {
  static ChoiceAnswer answer = [](wxSingleChoiceDialog& dialog) {
    // GetSelection could still name a row after a cancel, so the index counts only with OK; -1
    // cannot be mistaken for the first choice, 0.
    return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
  };
  return answer;
}

TextAnswer& ShowTextDialog() {
  static TextAnswer answer = [](wxTextEntryDialog& dialog) { return dialog.ShowModal(); };
  return answer;
}

namespace {

// Shared by the questions before closing and before replacing the pages, so that both describe
// unsaved changes in the same words.
wxString ChangesNotKept() {
  return wxGetTranslation("The pages hold changes that are not stored on a board or saved to a file.");
}

}  // namespace

int AskBeforeClose(wxWindow* parent) {
  wxMessageDialog dialog(parent, ChangesNotKept(), wxGetTranslation("RVX51 Configuration Utility"),
                         wxYES_NO | wxCANCEL | wxICON_WARNING);
  // New labels change the wording, not the codes: "Save" still returns wxID_YES and "Close without
  // saving" wxID_NO.
  dialog.SetYesNoCancelLabels(wxGetTranslation(wxString::FromUTF8("Save\u2026")),
                              wxGetTranslation("Close without saving"), wxGetTranslation("Cancel"));
  const int answer = ShowMessageDialog()(dialog);
  // Whatever else comes back is folded into wxID_CANCEL, so callers need to handle three values
  // and an unexpected one keeps the window open.
  return answer == wxID_YES || answer == wxID_NO ? answer : wxID_CANCEL;
}

bool AskToReplace(wxWindow* parent, const wxString& name, const wxString& title) {
  wxMessageDialog dialog(
      parent,
      wxString::Format(wxGetTranslation("A file named \"%s\" already exists. Do you want to replace it?"), name), title,
      wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  // The No button is worded "Cancel" and is the default, so pressing Enter at once replaces
  // nothing.
  dialog.SetYesNoLabels(wxGetTranslation("Replace"), wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

bool AskBeforeStore(wxWindow* parent, const wxString& question) {
  wxMessageDialog dialog(parent, question, wxGetTranslation("Store configuration"),
                         wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoLabels(wxGetTranslation("Store"), wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

// Unlike the questions that overwrite something, this one leaves Yes as the default: opening the
// sheet changes no data.
bool AskToOpenSheet(wxWindow* parent, const wxString& file) {
  wxMessageDialog dialog(parent,
                         wxString::Format(wxGetTranslation("The sheet is saved in \"%s\". Open it in the browser "
                                                           "to print it (one board to a page)?"),
                                          file),
                         wxGetTranslation("Export set sheet"), wxYES_NO | wxICON_QUESTION);
  dialog.SetYesNoLabels(wxGetTranslation("Open"), wxGetTranslation("Close"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

int AskBeforeStoreOverChange(wxWindow* parent, const wxString& question) {
  // Here No means Fetch, which would replace the pages, so the default is the Cancel button rather
  // than No.
  wxMessageDialog dialog(parent, question, wxGetTranslation("Store configuration"),
                         wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoCancelLabels(wxGetTranslation("Store"), wxGetTranslation("Fetch"), wxGetTranslation("Cancel"));
  const int answer = ShowMessageDialog()(dialog);
  return answer == wxID_YES || answer == wxID_NO ? answer : wxID_CANCEL;
}

bool AskBeforeReplacingChanges(wxWindow* parent, const wxString& action) {
  wxMessageDialog dialog(parent, ChangesNotKept(), wxGetTranslation("RVX51 Configuration Utility"),
                         wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  // `action` is shown as given; the caller passes it already translated.
  dialog.SetYesNoLabels(action, wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

bool AskToReplaceSet(wxWindow* parent, const wxString& set) {
  wxMessageDialog dialog(parent, wxString::Format(wxGetTranslation("A set named \"%s\" exists. Replace it?"), set),
                         wxGetTranslation("Save cockpit as set"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  dialog.SetYesNoLabels(wxGetTranslation("Replace"), wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

// `partial` changes the icon and the wording of the Yes button, so that a Store of only some
// boards is not confirmed as if it were the whole set. The default remains Cancel.
bool AskBeforeSetStore(wxWindow* parent, const wxString& question, const wxString& lines, bool partial) {
  wxMessageDialog dialog(parent, question, wxGetTranslation("Store set to cockpit"),
                         wxYES_NO | wxNO_DEFAULT | (partial ? wxICON_WARNING : wxICON_QUESTION));
  dialog.SetExtendedMessage(lines);
  dialog.SetYesNoLabels(wxGetTranslation(partial ? "Store these boards" : "Store"), wxGetTranslation("Cancel"));
  return ShowMessageDialog()(dialog) == wxID_YES;
}

bool AskToPutBackSet(wxWindow* parent, const wxString& what, const wxString& why, bool canPutBack) {
  wxMessageDialog dialog(parent, what, wxGetTranslation("Store set to cockpit"),
                         (canPutBack ? wxYES_NO : wxOK) | wxICON_ERROR);
  dialog.SetExtendedMessage(why);
  if (canPutBack) dialog.SetYesNoLabels(wxGetTranslation("Put back the boards stored"), wxGetTranslation("Leave them"));
  // Without `canPutBack` the dialog has only an OK button. The second test keeps the result false
  // even if a replaced answer function returns wxID_YES to every dialog.
  return ShowMessageDialog()(dialog) == wxID_YES && canPutBack;
}

// There is nothing to decide, so the result is dropped; the call still goes through the
// replaceable function, so a test is not held up by an open dialog.
void ShowSetLines(wxWindow* parent, const wxString& title, const wxString& message, const wxString& lines) {
  wxMessageDialog dialog(parent, message, title, wxOK | wxICON_INFORMATION);
  dialog.SetExtendedMessage(lines);
  ShowMessageDialog()(dialog);
}
