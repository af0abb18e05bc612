#pragma once

#include "cli/command_line.h"

namespace rvx51::cli {

// list: the serial numbers of the boards present, one a line.
Command ListCommand();
// fetch FILE: read the board and save its configuration in FILE.
Command FetchCommand();
// store FILE: load FILE and write it to the board, after a backup of what the board held.
Command StoreCommand();
// backups: the backups saved before each store, newest first.
Command BackupsCommand();
// restore BACKUP: store a backup to the board its name gives.
Command RestoreCommand();

}  // namespace rvx51::cli
