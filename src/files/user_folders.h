#pragma once

#include <optional>
#include <string>

namespace rvx51 {

// The folders of the user's where the utility keeps its files, each system's own way
// (user_folders_linux.cpp: the XDG base directories; user_folders_win.cpp: the known folders).
// Nothing when the system names no such folder.

// What belongs to this computer's boards: $XDG_STATE_HOME/rvx51/backups, or
// $HOME/.local/state/rvx51/backups when the first is unset, empty or relative; nothing when
// neither is an absolute path. %LOCALAPPDATA%\rvx51\backups on Windows.
std::optional<std::string> BackupFolder();

// What the person wrote: the names of each board's inputs, $XDG_DATA_HOME/rvx51/names, or
// $HOME/.local/share/rvx51/names (%APPDATA%\rvx51\names on Windows); nothing as for BackupFolder.
std::optional<std::string> NamesFolder();

// The sets of configuration files the person keeps, beside the names: $XDG_DATA_HOME/rvx51/sets,
// or $HOME/.local/share/rvx51/sets (%APPDATA%\rvx51\sets on Windows).
std::optional<std::string> SetsFolder();

// Where --demo keeps its demo cockpit, made on first use: $XDG_DATA_HOME/rvx51/demo, or
// $HOME/.local/share/rvx51/demo (%LOCALAPPDATA%\rvx51\demo on Windows).
std::optional<std::string> DemoFolder();

}  // namespace rvx51
