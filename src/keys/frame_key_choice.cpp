// The Choose key dialog: a filter field over the keys the board can send and the three modifiers.
#include "keys/frame_key_choice.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>

#include "model/key_tables.h"

using namespace rvx51;

BEGIN_EVENT_TABLE(KeyChoiceDialog, wxDialog)
  EVT_TEXT(ID_FILTER, KeyChoiceDialog::FilterChanged)
  EVT_LISTBOX(ID_KEYS, KeyChoiceDialog::KeySelected)
  EVT_LISTBOX_DCLICK(ID_KEYS, KeyChoiceDialog::KeyActivated)
  EVT_CHECKBOX(ID_CTRL, KeyChoiceDialog::ModifierClicked)
  EVT_CHECKBOX(ID_SHIFT, KeyChoiceDialog::ModifierClicked)
  EVT_CHECKBOX(ID_ALT, KeyChoiceDialog::ModifierClicked)
  EVT_BUTTON(wxID_OK, KeyChoiceDialog::OkClicked)
END_EVENT_TABLE()

namespace {

wxString RowText(const ChoosableKey& key) {
  return wxString::FromUTF8(key.description.empty() ? key.name : key.name + "  (" + key.description + ")");
}

}  // namespace

// Builds the controls around the slot's present combination, which the three check boxes and the
// list start from.
KeyChoiceDialog::KeyChoiceDialog(wxWindow* parent, const wxString& input, Byte modifier, Byte usageId)
    : wxDialog(parent, wxID_ANY, wxGetTranslation(wxString::FromUTF8("Choose key")) + " - " + input, wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, wxT("KeyChoice")) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filterRow->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("&Filter:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 6);
  Filter = new wxTextCtrl(this, ID_FILTER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                          wxT("KeyFilter"));
  Filter->SetToolTip(wxGetTranslation("Part of a key's name: F13, Intl, Application"));
  // Bound on the field itself because key events do not propagate to the parent, so an entry in
  // the dialog's event table would not see them.
  Filter->Bind(wxEVT_KEY_DOWN, &KeyChoiceDialog::FilterKey, this);
  filterRow->Add(Filter, 1, wxEXPAND);
  column->Add(filterRow, 0, wxEXPAND | wxALL, 8);

  Keys = new wxListBox(this, ID_KEYS, wxDefaultPosition, wxSize(300, 320), 0, nullptr, wxLB_SINGLE, wxDefaultValidator,
                       wxT("Keys"));
  column->Add(Keys, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* modifiers = new wxBoxSizer(wxHORIZONTAL);
  Ctrl = new wxCheckBox(this, ID_CTRL, wxGetTranslation("&Ctrl"));
  Shift = new wxCheckBox(this, ID_SHIFT, wxGetTranslation("&Shift"));
  Alt = new wxCheckBox(this, ID_ALT, wxGetTranslation("&Alt"));
  Ctrl->SetValue((modifier & kModCtrl) != 0);
  Shift->SetValue((modifier & kModShift) != 0);
  Alt->SetValue((modifier & kModAlt) != 0);
  for (wxCheckBox* box : {Ctrl, Shift, Alt}) modifiers->Add(box, 0, wxRIGHT, 12);
  column->Add(modifiers, 0, wxALL, 8);

  Preview = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxT("KeyPreview"));
  column->Add(Preview, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(column);

  // Comes after all the controls exist, since it reads the filter and check boxes and writes the
  // list and Preview.
  ShowMatches(usageId);
  Filter->SetFocus();
}

// Goes from list row to key through shown_: with shown_ {4, 9}, row 1 is ChoosableKeys()[9].
// Without a selection it returns false and leaves both outputs untouched.
bool KeyChoiceDialog::Chosen(Byte& modifier, Byte& usageId) const {
  const int row = Keys->GetSelection();
  if (row == wxNOT_FOUND) return false;
  modifier = ModifierBits(Ctrl->GetValue(), Shift->GetValue(), Alt->GetValue());
  usageId = ChoosableKeys()[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].usageId;
  return true;
}

void KeyChoiceDialog::ShowMatches(int usageId) {
  const std::vector<ChoosableKey>& keys = ChoosableKeys();
  // shown_ and the list rows are replaced together and in the same order; Chosen relies on that to
  // translate a row.
  shown_ = KeysMatching(keys, Filter->GetValue().utf8_string());
  wxArrayString rows;
  for (int i : shown_) rows.Add(RowText(keys[static_cast<std::size_t>(i)]));
  Keys->Set(rows);
  // The key with the wanted usage wins if the filter lets it through. FilterChanged passes -1,
  // which no usage equals, so typing selects the best match instead.
  const auto held = std::find_if(shown_.begin(), shown_.end(),
                                 [&](int i) { return keys[static_cast<std::size_t>(i)].usageId == usageId; });
  const int selected = held != shown_.end() ? *held : BestMatch(keys, shown_, Filter->GetValue().utf8_string());
  // selected is a position in ChoosableKeys(), not a row, hence the second search: 9 in {4, 9}
  // gives row 1. When nothing matches, no row is selected.
  const auto row = std::find(shown_.begin(), shown_.end(), selected);
  if (row != shown_.end()) {
    Keys->SetSelection(static_cast<int>(row - shown_.begin()));
    Keys->EnsureVisible(Keys->GetSelection());
  }
  // Needed here because setting the selection from code sends no list box event.
  ShowPreview();
}

void KeyChoiceDialog::ShowPreview() {
  Byte modifier = 0, usageId = 0;
  // Asks Chosen, so the text shows the same combination the caller will get, and OK is enabled
  // only while there is one.
  const bool any = Chosen(modifier, usageId);
  Preview->SetLabel(any ? wxGetTranslation("Sends:") + wxString::FromUTF8(KeyText(modifier, NameOfUsage(usageId)))
                        : wxString(wxGetTranslation("No key matches")));
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(any);
}

// Typing filters; the arrow keys move through the list without leaving the field.
void KeyChoiceDialog::FilterChanged(wxCommandEvent&) { ShowMatches(-1); }

// Every key but Up and Down, and those too when the list is empty, is skipped on to the text field
// so that editing works as usual.
void KeyChoiceDialog::FilterKey(wxKeyEvent& event) {
  const int step = event.GetKeyCode() == WXK_DOWN ? 1 : event.GetKeyCode() == WXK_UP ? -1 : 0;
  if (step == 0 || Keys->GetCount() == 0) {
    event.Skip();
    return;
  }
  const int last = static_cast<int>(Keys->GetCount()) - 1;
  // The clamp stops at the ends without wrapping: with 5 rows, Down on row 4 stays on 4. From no
  // selection (-1) either arrow lands on row 0.
  Keys->SetSelection(std::clamp(Keys->GetSelection() + step, 0, last));
  Keys->EnsureVisible(Keys->GetSelection());
  ShowPreview();
}

void KeyChoiceDialog::KeySelected(wxCommandEvent&) { ShowPreview(); }

// Ends the dialog with the same result as OK; ChooseKey then reads the selection through Chosen.
void KeyChoiceDialog::KeyActivated(wxCommandEvent&) {
  if (Keys->GetSelection() != wxNOT_FOUND) EndModal(wxID_OK);
}

void KeyChoiceDialog::ModifierClicked(wxCommandEvent&) { ShowPreview(); }

// Skipping lets the dialog's standard OK handling close it; with no row selected the click is
// swallowed and the dialog stays open.
void KeyChoiceDialog::OkClicked(wxCommandEvent& event) {
  if (Keys->GetSelection() != wxNOT_FOUND) event.Skip();
}
