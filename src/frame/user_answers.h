#pragma once

#include <wx/choicdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include <functional>

// The questions the window asks and the context menus it pops up, each answered by the person
// through the toolkit; replaceable so that tests can answer them.
using MessageAnswer = std::function<int(wxMessageDialog&)>;  // wxID_YES, wxID_NO or wxID_CANCEL
MessageAnswer& ShowMessageDialog();
using PopupAnswer = std::function<int(wxWindow&, wxMenu&)>;  // the item chosen, wxID_NONE for none
PopupAnswer& ShowPopupMenu();
using ChoiceAnswer = std::function<int(wxSingleChoiceDialog&)>;  // the choice's index, -1 for none
ChoiceAnswer& ShowChoiceDialog();
class wxTextEntryDialog;
using TextAnswer = std::function<int(wxTextEntryDialog&)>;  // wxID_OK with the text in the dialog, or wxID_CANCEL
TextAnswer& ShowTextDialog();

// Closing with changes not kept: wxID_YES to save first, wxID_NO to close without saving,
// wxID_CANCEL to stay.
int AskBeforeClose(wxWindow* parent);
// Saving under a name with an extension added, where that file exists: true to replace it.
// `title` is the file dialog's.
bool AskToReplace(wxWindow* parent, const wxString& name, const wxString& title);
// Storing pages read from another board (`question` says which two): true to store.
bool AskBeforeStore(wxWindow* parent, const wxString& question);
// A sheet just written to `file`: true to open it in the system's browser, to print it there.
bool AskToOpenSheet(wxWindow* parent, const wxString& file);
// Saving the cockpit as a set that exists: true to replace it.
bool AskToReplaceSet(wxWindow* parent, const wxString& set);
// Storing a set: `question` says what it does, `lines` board by board; `partial` when only part
// of it can be stored. True to store.
bool AskBeforeSetStore(wxWindow* parent, const wxString& question, const wxString& lines, bool partial);
// A set's Store stopped at a board (`what` says which, `why` why and what was stored): true to
// put back the boards already stored, when there are any (`canPutBack`).
bool AskToPutBackSet(wxWindow* parent, const wxString& what, const wxString& why, bool canPutBack);
// What is said with an OK alone: a set that cannot be stored, what storing one would change.
void ShowSetLines(wxWindow* parent, const wxString& title, const wxString& message, const wxString& lines);
// Storing over a board another program changed since it was read here: wxID_YES to store,
// wxID_NO to fetch what it holds now, wxID_CANCEL to do neither.
int AskBeforeStoreOverChange(wxWindow* parent, const wxString& question);
// Replacing pages that hold changes not kept by a Fetch or a Load (`action`, the button's
// label): true to go on.
bool AskBeforeReplacingChanges(wxWindow* parent, const wxString& action);
