#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "keys/key_use.h"
#include "model/config_image.h"

// Choose key: every key the board can send, found by name, with Ctrl, Shift and Alt. The list and
// the filter's rule are the core's (ChoosableKeys, KeysMatching); this shows them.
class KeyChoiceDialog : public wxDialog {
 public:
  // The inputs other than the slot's that send a combination, joined; empty when none does.
  using SentBy = std::function<std::string(rvx51::KeyCombination)>;

  // Opens on the slot's combination: `input` names the slot ("channel 3 A UP or ON"). Each key
  // that, with the modifiers checked, another input sends already is marked with those inputs.
  KeyChoiceDialog(wxWindow* parent, const wxString& input, rvx51::Byte modifier, rvx51::Byte usageId,
                  SentBy sentBy = {});

  // The combination chosen: false when no key is selected.
  bool Chosen(rvx51::Byte& modifier, rvx51::Byte& usageId) const;

  wxTextCtrl* Filter = nullptr;
  wxListBox* Keys = nullptr;
  wxCheckBox* Ctrl = nullptr;
  wxCheckBox* Shift = nullptr;
  wxCheckBox* Alt = nullptr;
  wxStaticText* Preview = nullptr;

  enum { ID_FILTER = 3501, ID_KEYS, ID_CTRL, ID_SHIFT, ID_ALT };

 private:
  void FilterChanged(wxCommandEvent& event);
  void FilterKey(wxKeyEvent& event);
  void KeySelected(wxCommandEvent& event);
  void KeyActivated(wxCommandEvent& event);
  void ModifierClicked(wxCommandEvent& event);
  void OkClicked(wxCommandEvent& event);

  // Fills the list with the keys the filter matches, selecting `usageId` when listed, else the
  // best match.
  void ShowMatches(int usageId);
  void ShowPreview();

  // The row of a key: its name and description, and the inputs that send it with the modifiers
  // checked ("ctl+F5: sent by OVERHEAD channel 5 D ON").
  wxString RowText(int key) const;
  rvx51::Byte CheckedModifiers() const;

  SentBy sentBy_;
  std::vector<int> shown_;  // the position in ChoosableKeys() of each list row

  DECLARE_EVENT_TABLE()
};
