#pragma once

// Picking a set in the window's dialogs, and the lines a dialog lists.
#include <wx/string.h>
#include <wx/window.h>

#include <optional>
#include <string>
#include <vector>

#include "files/config_sets.h"

class HID_TestFrm;

// Every set saved, by name; none when there is no sets folder.
std::vector<rvx51::SavedSet> SavedSets();

// The set the person picks among `sets`, each listed with its boards and when it was saved;
// nothing when the person cancels. `first`, when given, is an entry before the sets, chosen as -1.
std::optional<int> ChooseSetEntry(wxWindow* frame, const std::vector<rvx51::SavedSet>& sets, const wxString& title,
                                  const wxString& first = {});

// A set picked among those saved, for the boards attached; the status says when there is no
// set or no board.
std::optional<rvx51::SetPlace> PickSet(HID_TestFrm& frame, const wxString& title);

// Lines for a dialog, one a line; past what fits on a screen they are counted.
wxString LinesText(const std::vector<std::string>& lines);
