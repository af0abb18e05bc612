#pragma once

#include <functional>
#include <optional>

#include <wx/filedlg.h>

// Shows a file dialog and returns the chosen path, or nothing when cancelled. Replaceable so
// that tests can answer the dialogs.
using FileDialogAnswer = std::function<std::optional<wxString>(wxFileDialog&)>;
FileDialogAnswer& ShowFileDialog();
