#pragma once

#include <chrono>
#include <string>

#include "files/file_lock.h"

namespace rvx51 {

// Locks the simulated board kept in FILE against every other program that uses it, waiting up
// to `wait`. Not the board's file itself: a Store replaces that file, so a lock on it would not
// hold. On Linux a dot-named lock file beside it (LockFileOf); on Windows a named mutex, as for
// a board on USB, so that no file is left in the person's folder.
LockResult LockSimulatedBoard(const std::string& file, std::chrono::milliseconds wait);

// Windows: the mutex of the board kept in FILE, named after the file's full path as Windows
// resolves it (links, short names and ".." followed), without case, as Windows compares paths.
std::string SimulatedBoardMutexName(const std::string& file);

}  // namespace rvx51
