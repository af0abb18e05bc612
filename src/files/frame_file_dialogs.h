#pragma once

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <functional>
#include <optional>

// Shows a file dialog and returns the chosen path, or nothing when cancelled. Replaceable so
// that tests can answer the dialogs.
using FileDialogAnswer = std::function<std::optional<wxString>(wxFileDialog&)>;
FileDialogAnswer& ShowFileDialog();

// The name as typed gets `extension` when it has none, so that the file shows under its kind;
// the dialog asked about replacing only the name as typed, so a file under the new name is
// replaced only when the person says so (the question titled `title`). Nothing when not.
std::optional<wxFileName> NameWithExtension(wxWindow* parent, const wxString& path, const char* extension,
                                            const wxString& title);
