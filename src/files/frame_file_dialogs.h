#pragma once

#include <wx/filedlg.h>

#include <functional>
#include <optional>

// Shows a file dialog and returns the chosen path, or nothing when cancelled. Replaceable so
// that tests can answer the dialogs.
using FileDialogAnswer = std::function<std::optional<wxString>(wxFileDialog&)>;
FileDialogAnswer& ShowFileDialog();
