#pragma once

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

// Closing with changes not kept: wxID_YES to save first, wxID_NO to close without saving,
// wxID_CANCEL to stay.
int AskBeforeClose(wxWindow* parent);
// Saving under a name with an extension added, where that file exists: true to replace it.
// `title` is the file dialog's.
bool AskToReplace(wxWindow* parent, const wxString& name, const wxString& title);
// Storing pages read from another board (`question` says which two): true to store.
bool AskBeforeStore(wxWindow* parent, const wxString& question);
// Storing over a board another program changed since it was read here: wxID_YES to store,
// wxID_NO to fetch what it holds now, wxID_CANCEL to do neither.
int AskBeforeStoreOverChange(wxWindow* parent, const wxString& question);
// Replacing pages that hold changes not kept by a Fetch or a Load (`action`, the button's
// label): true to go on.
bool AskBeforeReplacingChanges(wxWindow* parent, const wxString& action);
